// The claim is a lock (an open file description's lock, which fcntl can
// also ask about without taking it) on a small file in a folder only the user can
// change: $XDG_RUNTIME_DIR/velmoran, the user's own runtime folder, or else
// ~/.cache/velmoran, or else /tmp/velmoran-UID. Each folder and the lock file are judged on the
// descriptor actually opened, so another account can neither hold the lock
// nor make velmoran believe it is held: it cannot create, replace or open a
// file in a folder it cannot enter. The kernel drops the lock when the
// process ends, kill -9 included. The file is named after the settings
// file's path, so a copy of velmoran with other settings runs beside it, and
// replacing the settings file by rename leaves the claim as it is.
#include "platform/instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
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

// Whether the open folder is the user's and no one else may change it.
bool Private(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 022) == 0;
}

// The folder name inside at (a descriptor, or AT_FDCWD for a path), made
// 0700 if it is missing, opened and judged; -1 and why when it is not fit.
int OpenPrivateFolder(int at, const char* name, std::string& why) {
  if (mkdirat(at, name, 0700) != 0 && errno != EEXIST) {
    why = std::string(name) + ": " + std::strerror(errno);
    return -1;
  }
  const int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    why = std::string(name) + ": " + std::strerror(errno);
    return -1;
  }
  if (!Private(fd)) {
    why = std::string(name) + " is not yours alone";
    close(fd);
    return -1;
  }
  return fd;
}

std::string Home() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* pw = getpwuid(geteuid());
  return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// The folder velmoran makes in base (a path), open and judged; -1 and why
// when it is not fit. base itself must be the user's alone when private.
int FolderIn(const std::string& base, bool base_private, const char* sub, std::string& why) {
  const int at = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) {
    why = base + ": " + std::strerror(errno);
    return -1;
  }
  int fd = -1;
  if (base_private && !Private(at)) {
    why = base + " is not yours alone";
  } else {
    fd = OpenPrivateFolder(at, sub, why);
  }
  close(at);
  return fd;
}

// The folder that holds the claims, open: the user's runtime folder, else
// the user's cache folder, else a folder of the user's own in /tmp. -1 and
// why when none is fit.
int ClaimFolder(std::string& why) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    const int fd = FolderIn(runtime, true, "velmoran", why);
    if (fd >= 0) return fd;
  }
  const std::string home = Home();
  if (!home.empty()) {
    const int cache = FolderIn(home, false, ".cache", why);
    if (cache >= 0) {
      const int fd = OpenPrivateFolder(cache, "velmoran", why);
      close(cache);
      if (fd >= 0) return fd;
    }
  }
  const std::string own = "velmoran-" + std::to_string(geteuid());
  return FolderIn("/tmp", false, own.c_str(), why);
}

std::string LockName(const std::string& settings_path) {
  return Hex(ascii::Fnv1a(Canonical(settings_path))) + ".lock";
}

// The whole file, for writing: no two open descriptions hold it at once.
struct flock WholeFile() {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return whole;
}

// Whether a lock is held on the lock file at path, asked without taking one
// and without making anything: a velmoran that starts meanwhile takes its
// claim as if nobody had asked.
bool HeldAt(const std::string& folder, const std::string& name) {
  const int at = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (at < 0) return false;
  const int fd = Private(at) ? openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
  close(at);
  if (fd < 0) return false;
  struct stat st {};
  struct flock asked = WholeFile();
  const bool held = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                    fcntl(fd, F_OFD_GETLK, &asked) == 0 && asked.l_type != F_UNLCK;
  close(fd);
  return held;
}

}  // namespace

bool ClaimHeld(const std::string& settings_path) {
  const std::string name = LockName(settings_path);
  // Every place a claim may be, whichever this environment would pick.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && HeldAt(std::string(runtime) + "/velmoran", name))
    return true;
  const std::string home = Home();
  if (!home.empty() && HeldAt(home + "/.cache/velmoran", name)) return true;
  return HeldAt("/tmp/velmoran-" + std::to_string(geteuid()), name);
}

Claim ClaimSettingsFile(const std::string& settings_path) {
  const std::string name = LockName(settings_path);
  if (name == claim_name) return {true, ""};
  std::string why;
  const int folder = ClaimFolder(why);
  if (folder < 0) return {true, why};
  const int fd = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int error = errno;
  close(folder);
  if (fd < 0) return {true, name + ": " + std::strerror(error)};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return {true, name + " is not yours"};
  }
  struct flock whole = WholeFile();
  if (fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    const int failed = errno;
    close(fd);
    if (failed == EAGAIN || failed == EACCES) return {false, ""};
    return {true, std::string("lock: ") + std::strerror(failed)};
  }
  if (claim_fd >= 0) close(claim_fd);
  claim_fd = fd;
  claim_name = name;
  return {true, ""};
}

}  // namespace platform
