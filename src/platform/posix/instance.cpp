// The claim is a lock (an open file description's lock, which fcntl can
// also ask about without taking it) on a small file in a folder only the
// user can change: beside the settings file, in its own folder, when that is
// the user's alone; else ~/.cache/velmoran in the home the account database
// names, whatever the environment says. Never in
// a folder others share, such as /tmp. Each folder and the lock file are
// judged on the descriptor actually opened, so another account can neither hold the lock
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/posix/internal.h"
#include "platform/posix/trust.h"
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

// The home the account database names: the environment may differ
// between a desktop session, cron, su and ssh, and the claim must not.
std::string AccountHome() {
  const passwd* pw = getpwuid(geteuid());
  return pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/' ? pw->pw_dir : "";
}

// The folder that holds the claims, open and judged: ~/.cache/velmoran in
// the account's home. -1 and why when it is not fit.
int ClaimFolder(std::string& why) {
  const std::string home = AccountHome();
  if (home.empty()) {
    why = "the account database names no home";
    return -1;
  }
  const int at = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) {
    why = home + ": " + std::strerror(errno);
    return -1;
  }
  const int cache = OpenPrivateFolder(at, ".cache", why);
  close(at);
  if (cache < 0) return -1;
  const int fd = OpenPrivateFolder(cache, "velmoran", why);
  close(cache);
  return fd;
}

// The settings file's own folder, which holds its claim under a name of its
// own beside it when the folder is the user's alone, so no other account
// can make or hold the name there.
std::string ClaimFolderBeside(const std::string& settings_path) {
  return FolderOrDot(Canonical(settings_path));
}

std::string LockName(const std::string& settings_path) {
  return Hex(ascii::Fnv1a(Canonical(settings_path))) + ".lock";
}

// The claim's name in the settings file's own folder.
std::string BesideName(const std::string& settings_path) {
  return ".velmoran-" + LockName(settings_path);
}

// The whole file, for writing: no two open descriptions hold it at once.
struct flock WholeFile() {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  return whole;
}

// The holder's process id, written into the lock file once it holds it:
// an OFD lock names no process of its own.
// The lock file holds the holder's pid on its first line and the claim's
// state after it.
void WriteHolder(int fd, const std::string& state = "") {
  const std::string text = std::to_string(getpid()) + "\n" + state;
  if (ftruncate(fd, 0) != 0 ||
      pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    // velmoran-check then says it runs without its id, and a restart
    // takes back nothing.
  }
}

// What the lock file at fd holds after its first line.
std::string StateIn(int fd) {
  std::string text;
  char room[4096];
  ssize_t n;
  for (off_t at = 0; (n = pread(fd, room, sizeof room, at)) > 0 && text.size() < (1u << 20);
       at += n) {
    text.append(room, static_cast<std::size_t>(n));
  }
  const std::size_t line = text.find('\n');
  return line == std::string::npos ? "" : text.substr(line + 1);
}

std::string taken_state;

long ReadHolder(int fd) {
  char text[24] = "";
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return kHolderUnknown;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return pid > 0 && *end == '\n' ? pid : kHolderUnknown;
}

// Who holds a lock on the lock file at path, asked without taking one and
// without making anything: a velmoran that starts meanwhile takes its
// claim as if nobody had asked.
long HolderAt(const std::string& folder, const std::string& name) {
  const int at = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (at < 0) return 0;
  const int fd = Private(at) ? openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
  close(at);
  if (fd < 0) return 0;
  struct stat st {};
  std::string acl;
  struct flock asked = WholeFile();
  // Only a claim file the claim itself would use counts: a lock another
  // account holds on one it could open says nothing.
  const bool held = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                    st.st_nlink == 1 && (st.st_mode & 077) == 0 && AclOf(fd, acl) &&
                    acl.empty() && fcntl(fd, F_OFD_GETLK, &asked) == 0 &&
                    asked.l_type != F_UNLCK;
  const long holder = held ? ReadHolder(fd) : 0;
  close(fd);
  return holder;
}

}  // namespace

long ClaimHolder(const std::string& settings_path) {
  if (const long holder = HolderAt(ClaimFolderBeside(settings_path), BesideName(settings_path))) {
    return holder;
  }
  const std::string home = AccountHome();
  return home.empty() ? 0 : HolderAt(home + "/.cache/velmoran", LockName(settings_path));
}

namespace {

// Opens (or makes) the claim's file in the open folder, and judges what it
// opened: a regular file of the user's with one name that no other account
// may read or write, by its mode or an ACL. A file system that shows every
// file as 0755 (vfat, a cifs mount) fails this, and another account could
// hold a lock on such a file: the claim then goes elsewhere. -1 and why.
int OpenClaimFile(int folder, const std::string& file, std::string& why) {
  const int fd = openat(folder, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = file + ": " + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  std::string acl;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    why = file + " is not yours";
  } else if (st.st_nlink != 1) {
    why = file + " has more than one name";
  } else if ((st.st_mode & 077) != 0 || !AclOf(fd, acl) || !acl.empty()) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
    why = file + " may be read or written by other accounts (mode " + mode + " or an ACL)";
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

}  // namespace

Claim ClaimSettingsFile(const std::string& settings_path) {
  const std::string name = LockName(settings_path);
  if (name == claim_name) return {true, ""};
  // Beside the settings file first, when its folder is the user's alone:
  // no account database, no environment. Else, or when no private claim
  // file can be had there (a read-only folder, a full disk, a file system
  // of fixed modes), in the home the account database names.
  std::string why;
  int fd = -1;
  const int beside = open(ClaimFolderBeside(settings_path).c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (beside >= 0 && Private(beside)) {
    fd = OpenClaimFile(beside, BesideName(settings_path), why);
  } else {
    why = "the settings file's folder is not yours alone";
  }
  if (beside >= 0) close(beside);
  if (fd < 0) {
    std::string cache_why;
    const int folder = ClaimFolder(cache_why);
    if (folder < 0) return {true, cache_why + ", and " + why};
    fd = OpenClaimFile(folder, name, cache_why);
    close(folder);
    if (fd < 0) return {true, cache_why + ", and " + why};
  }
  struct flock whole = WholeFile();
  if (fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    const int failed = errno;
    close(fd);
    if (failed == EAGAIN || failed == EACCES) return {false, ""};
    return {true, std::string("lock: ") + std::strerror(failed)};
  }
  // The state of the velmoran that held the claim before, and then ours.
  taken_state = StateIn(fd);
  WriteHolder(fd, claim_fd >= 0 ? StateIn(claim_fd) : "");
  if (claim_fd >= 0) close(claim_fd);
  claim_fd = fd;
  claim_name = name;
  return {true, ""};
}

std::string ReadClaimState() { return taken_state; }

void WriteClaimState(const std::string& text) {
  if (claim_fd >= 0) WriteHolder(claim_fd, text);
}

}  // namespace platform
