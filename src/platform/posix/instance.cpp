// On Linux the claim is an abstract socket name, which no file carries and
// the kernel frees when the process ends, kill -9 included; elsewhere a lock
// on a small file beside the settings file. The name comes from the user and
// the settings file's path, so a copy of velmoran with other settings runs
// beside it, and replacing the settings file by rename leaves the claim as
// it is.
//
// Any process may bind any abstract name, so a name that is taken counts as
// this user's velmoran only when one of this user's own processes holds it.
// Past a name some other account squats, the claim takes the next one in a
// short fixed row; all velmorans of the user walk the same row in the same
// order, so they still meet at the first name that is not squatted.
#include "platform/instance.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "text/ascii.h"

namespace platform {
namespace {

int claim_fd = -1;
std::string claim_name;

std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

std::string Hex(std::uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

// Moves the claim to the descriptor that now holds name.
void Hold(int fd, const std::string& name) {
  if (claim_fd >= 0) close(claim_fd);
  claim_fd = fd;
  claim_name = name;
}

#ifdef __linux__

// The inode of the socket bound to the abstract name, or 0 when none is.
unsigned long SocketInode(const std::string& name) {
  FILE* table = std::fopen("/proc/net/unix", "re");
  if (table == nullptr) return 0;
  char line[1024];
  unsigned long found = 0;
  const std::string wanted = "@" + name;
  while (found == 0 && std::fgets(line, sizeof line, table) != nullptr) {
    unsigned long inode = 0;
    char path[512] = "";
    if (std::sscanf(line, "%*s %*s %*s %*s %*s %*s %lu %511s", &inode, path) == 2 &&
        wanted == path) {
      found = inode;
    }
  }
  std::fclose(table);
  return found;
}

// Whether one of this user's processes has the socket open.
bool UserHolds(unsigned long inode) {
  const std::string socket = "socket:[" + std::to_string(inode) + "]";
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return true;  // no way to tell: as if ours
  bool held = false;
  while (!held) {
    const dirent* process = readdir(proc);
    if (process == nullptr) break;
    const std::string base = std::string("/proc/") + process->d_name;
    struct stat st {};
    if (process->d_name[0] < '1' || process->d_name[0] > '9' || stat(base.c_str(), &st) != 0 ||
        st.st_uid != getuid()) {
      continue;
    }
    DIR* fds = opendir((base + "/fd").c_str());
    if (fds == nullptr) continue;
    while (const dirent* fd = readdir(fds)) {
      char target[64];
      const std::string link = base + "/fd/" + fd->d_name;
      const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
      if (n > 0 && socket.compare(0, std::string::npos, target, static_cast<std::size_t>(n)) == 0) {
        held = true;
        break;
      }
    }
    closedir(fds);
  }
  closedir(proc);
  return held;
}

enum class Taken { kNo, kByUs, kByOthers };

Taken TryName(const std::string& name, bool again = true) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Taken::kNo;  // no way to tell: run, as before
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a NUL byte.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
    Hold(fd, name);
    return Taken::kNo;
  }
  const int error = errno;
  close(fd);
  if (error != EADDRINUSE) return Taken::kNo;
  const unsigned long inode = SocketInode(name);
  // Gone since the bind: the holder has just ended, so try once more. A
  // holder that cannot be seen at all is taken to be ours, as before.
  if (inode == 0) return again ? TryName(name, false) : Taken::kByUs;
  return UserHolds(inode) ? Taken::kByUs : Taken::kByOthers;
}

#endif

}  // namespace

bool ClaimSettingsFile(const std::string& settings_path) {
  const std::string path = Canonical(settings_path);
#ifdef __linux__
  const std::string base = "velmoran/" + std::to_string(getuid()) + "/" + Hex(ascii::Fnv1a(path));
  for (int k = 0; k < 64; ++k) {
    const std::string name = k == 0 ? base : base + "/" + std::to_string(k);
    if (name == claim_name) return true;
    const Taken taken = TryName(name);
    if (taken == Taken::kByUs) return false;
    if (taken == Taken::kNo) return true;
  }
  std::fprintf(stderr, "velmoran: other accounts hold every claim name for %s; running unclaimed\n",
               path.c_str());
  return true;
#else
  const std::string lock = path + ".lock";
  if (lock == claim_name) return true;
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    Hold(fd, lock);
    return true;
  }
  const bool taken = errno == EWOULDBLOCK;
  close(fd);
  return !taken;
#endif
}

}  // namespace platform
