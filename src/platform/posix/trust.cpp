#include "platform/posix/trust.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/paths.h"
#include "platform/posix/internal.h"

namespace platform {
namespace {

// Whether someone other than the asker (and root) may write through these
// permission bits.
bool OthersMayWrite(const struct stat& st, const Asker& asker) {
  if (st.st_mode & S_IWOTH) return true;
  return (st.st_mode & S_IWGRP) != 0 && st.st_gid != asker.private_group;
}

}  // namespace

bool TrustedOwner(uid_t owner, const Asker& asker) { return owner == asker.user || owner == 0; }

namespace {

Asker LookUpRunningUser() {
  Asker a{getuid(), static_cast<gid_t>(-1)};
  const passwd* pw = getpwuid(a.user);
  if (pw == nullptr) return a;
  const std::string name = pw->pw_name;
  const gid_t gid = pw->pw_gid;
  const group* gr = getgrgid(gid);
  if (gr == nullptr || name != gr->gr_name) return a;
  for (char** member = gr->gr_mem; *member != nullptr; ++member) {
    if (name != *member) return a;
  }
  // Members by their primary group are not listed in the group's entry:
  // only the account database's users say so.
  bool shared = false;
  setpwent();
  while (const passwd* other = getpwent()) {
    if (other->pw_gid == gid && other->pw_uid != a.user) {
      shared = true;
      break;
    }
  }
  endpwent();
  if (!shared) a.private_group = gid;
  return a;
}

}  // namespace

// The account database is asked again for each read of a changed file, but
// not more than once a second: a file saved a moment ago is read at every
// operation, and a directory service answers slowly.
Asker RunningUser() {
  static Asker asker{};
  static std::int64_t asked = 0;
  const std::int64_t now = MonotonicNs();
  if (asked == 0 || now - asked >= kNsPerSecond) {
    asker = LookUpRunningUser();
    asked = now;
  }
  return asker;
}

bool AclLetsOthersWrite(const Permissions& node, const Asker& asker) {
  // The kernel's layout: a 4-byte version, then 8-byte entries of a 2-byte
  // tag, 2-byte permissions and a 4-byte id, all little-endian.
  constexpr unsigned kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10;
  constexpr unsigned kWrite = 2;
  const std::string& a = node.acl;
  const auto byte = [&a](std::size_t i) { return static_cast<unsigned char>(a[i]); };
  if (a.size() < 4) return false;
  bool masked_out = false;
  for (std::size_t at = 4; at + 8 <= a.size(); at += 8) {
    if ((byte(at) | byte(at + 1) << 8) == kMask) masked_out = ((byte(at + 2) & kWrite) == 0);
  }
  if (masked_out) return false;
  for (std::size_t at = 4; at + 8 <= a.size(); at += 8) {
    const unsigned tag = byte(at) | byte(at + 1) << 8;
    const bool writes = (byte(at + 2) & kWrite) != 0;
    const std::uint32_t id = static_cast<std::uint32_t>(byte(at + 4)) | byte(at + 5) << 8 |
                             byte(at + 6) << 16 | static_cast<std::uint32_t>(byte(at + 7)) << 24;
    if (!writes) continue;
    if (tag == kUser && !TrustedOwner(static_cast<uid_t>(id), asker)) return true;
    if (tag == kGroup && static_cast<gid_t>(id) != asker.private_group) return true;
    if (tag == kGroupObj && node.st.st_gid != asker.private_group) return true;
  }
  return false;
}

Refusal Distrust(const Permissions& file_node, const Permissions& folder_node,
                 const struct stat* link, const Asker& asker) {
  const struct stat& file = file_node.st;
  const struct stat& folder = folder_node.st;
  if (link != nullptr && !TrustedOwner(link->st_uid, asker)) return {RefusalCode::kForeignLink};
  if (S_ISDIR(file.st_mode)) return {RefusalCode::kFolder};
  if (!S_ISREG(file.st_mode)) return {RefusalCode::kNotRegular};
  if (!TrustedOwner(file.st_uid, asker)) return {RefusalCode::kForeignOwner};
  // Another name may lie in a folder someone else controls, and a write
  // could only keep both names by rewriting the file in place, which a
  // kill tears. cron refuses such a file too.
  if (file.st_nlink > 1) return {RefusalCode::kManyLinks};
  if (file.st_mode & S_IWOTH) return {RefusalCode::kAnyoneWrites};
  if (OthersMayWrite(file, asker)) return {RefusalCode::kGroupWrites};
  if (AclLetsOthersWrite(file_node, asker)) return {RefusalCode::kAclWrites};
  if (!TrustedOwner(folder.st_uid, asker)) return {RefusalCode::kForeignFolder};
  // In a sticky folder only the file's owner may replace it.
  if (!(folder.st_mode & S_ISVTX)) {
    if (OthersMayWrite(folder, asker)) return {RefusalCode::kOthersWriteFolder};
    if (AclLetsOthersWrite(folder_node, asker)) return {RefusalCode::kAclWritesFolder};
  }
  return {};
}

namespace {

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = path.find('/', start);
    const std::string part = path.substr(start, end == std::string::npos ? end : end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// The ACL of the open file or folder.
std::string AclOf(int fd) {
  char room[1024];
  const ssize_t n = fgetxattr(fd, "system.posix_acl_access", room, sizeof room);
  return n > 0 ? std::string(room, static_cast<std::size_t>(n)) : "";
}

// The same by name: for a folder held only by an O_PATH descriptor.
std::string AclOfPath(const std::string& path) {
  char room[1024];
  const ssize_t n = getxattr(path.c_str(), "system.posix_acl_access", room, sizeof room);
  return n > 0 ? std::string(room, static_cast<std::size_t>(n)) : "";
}

}  // namespace

Refusal ForeignLinkOnTheWay(const std::string& path, const Asker& asker) {
  // Each name is looked at as it is, link or not, from the root or the
  // current folder on; a link's target takes the place of the link.
  std::vector<std::string> left = Components(path);
  std::reverse(left.begin(), left.end());
  std::string done = path.empty() || path[0] != '/' ? "." : "";
  for (int links = 0; !left.empty();) {
    const std::string name = left.back();
    left.pop_back();
    if (name == "..") {
      const std::size_t slash = done.rfind('/');
      done = slash == std::string::npos || slash == 0 ? (done.empty() || done[0] == '/' ? "" : ".")
                                                      : done.substr(0, slash);
      continue;
    }
    const std::string at = done + "/" + name;
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0) return {};
    if (!S_ISLNK(st.st_mode)) {
      done = at;
      continue;
    }
    if (!TrustedOwner(st.st_uid, asker)) return {RefusalCode::kForeignLink};
    if (++links > 40) return {};
    char target[PATH_MAX];
    const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    const std::string to(target, static_cast<std::size_t>(n));
    std::vector<std::string> more = Components(to);
    left.insert(left.end(), more.rbegin(), more.rend());
    if (to[0] == '/') done = "";
  }
  return {};
}

int OpenJudged(const std::string& path, Refusal& link, int& folder_fd) {
  link = {};
  folder_fd = -1;
  const Asker asker = RunningUserAlone();
  std::vector<std::string> left = Components(path);
  std::reverse(left.begin(), left.end());
  int dir = open(!path.empty() && path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (int links = 0; dir >= 0 && !left.empty();) {
    const std::string name = left.back();
    left.pop_back();
    const int at = openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (at < 0 || fstat(at, &st) != 0) break;
    if (S_ISLNK(st.st_mode)) {
      // Whoever owns a link may point it elsewhere: another account's link
      // is never followed, dangling or not.
      char target[PATH_MAX];
      const ssize_t n = TrustedOwner(st.st_uid, asker) && ++links <= 40
                            ? readlinkat(at, "", target, sizeof target - 1)
                            : -1;
      close(at);
      if (n <= 0) {
        if (!TrustedOwner(st.st_uid, asker)) link = {RefusalCode::kForeignLink};
        errno = ELOOP;
        break;
      }
      const std::vector<std::string> more = Components(std::string(target, n));
      left.insert(left.end(), more.rbegin(), more.rend());
      if (target[0] == '/') {
        close(dir);
        dir = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
      }
      continue;
    }
    if (left.empty()) {
      close(at);
      // The file itself, opened from the folder just judged to hold it.
      const int fd =
          openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd >= 0) folder_fd = dir;
      if (fd < 0) close(dir);
      return fd;
    }
    close(dir);
    dir = at;
  }
  const int error = errno;
  if (dir >= 0) close(dir);
  errno = error;
  return -1;
}

Refusal DistrustOpened(int fd, int folder_fd) {
  Permissions file{};
  if (fstat(fd, &file.st) != 0) return {RefusalCode::kUnreadable, errno};
  file.acl = AclOf(fd);
  // The folder that matters is the one that holds the file itself, where
  // whoever may write the folder may put another file in its place.
  Permissions folder{};
  if (fstat(folder_fd, &folder.st) != 0) return {RefusalCode::kUnreadable, errno};
  folder.acl = AclOfPath("/proc/self/fd/" + std::to_string(folder_fd));
  return Distrust(file, folder, nullptr, RunningUser());
}

}  // namespace platform
