// velmoran's robust open: a path is walked one name at a time from the
// root, each name looked at as it is, so nothing is reached through another
// account's link, and no folder on the way is one another account may
// replace. The folder the walk reached is where the last name is opened or
// made.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/posix/trust.h"

namespace platform {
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

// Walks path one name at a time from the root (or the current folder), each
// name looked at as it is: a link of the asker's (or root's) is followed, a
// link of another account's ends the walk with link set, dangling or not.
// Returns an O_PATH descriptor of the folder that holds the last name, which
// goes to last and need not exist; or -1 and errno.
int WalkToFolder(const std::string& path, const Asker& asker, Refusal& link, std::string& last) {
  link = {};
  std::vector<std::string> left = Components(path);
  std::reverse(left.begin(), left.end());
  int error = EINVAL;  // a path with no name at all
  int dir = open(!path.empty() && path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) error = errno;
  for (int links = 0; dir >= 0 && !left.empty();) {
    const std::string name = left.back();
    left.pop_back();
    const int at = openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (at < 0 && errno == ENOENT && left.empty()) {
      last = name;
      return dir;
    }
    struct stat st {};
    if (at < 0 || fstat(at, &st) != 0) {
      error = errno;
      if (at >= 0) close(at);
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (left.empty()) {
        close(at);
        last = name;
        return dir;
      }
      // A folder on the way that another account may change lets it rename
      // ours away and put its own in its place (sshd's StrictModes asks the
      // same of the way to authorized_keys). The last folder is judged with
      // the file.
      if (S_ISDIR(st.st_mode) && left.size() > 1 && FolderMayBeChanged(at, st, asker)) {
        close(at);
        link = {RefusalCode::kUnsafeWay};
        error = EACCES;
        break;
      }
      close(dir);
      dir = at;
      continue;
    }
    // Whoever owns a link may point it elsewhere.
    char target[PATH_MAX];
    const bool trusted = TrustedOwner(st.st_uid, asker);
    const ssize_t n = trusted && ++links <= 40 ? readlinkat(at, "", target, sizeof target - 1) : -1;
    close(at);
    if (n <= 0) {
      if (!trusted) link = {RefusalCode::kForeignLink};
      error = ELOOP;
      break;
    }
    const std::vector<std::string> more = Components(std::string(target, n));
    left.insert(left.end(), more.rbegin(), more.rend());
    if (target[0] == '/') {
      close(dir);
      dir = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (dir < 0) error = errno;
    }
  }
  if (dir >= 0) close(dir);
  errno = error;
  return -1;
}

}  // namespace

Refusal ForeignLinkOnTheWay(const std::string& path, const Asker& asker) {
  Refusal link;
  std::string last;
  const int dir = WalkToFolder(path, asker, link, last);
  if (dir >= 0) close(dir);
  return link;
}

int OpenJudged(const std::string& path, int flags, Refusal& link, int* folder_fd) {
  std::string last;
  const int dir = WalkToFolder(path, RunningUserAlone(), link, last);
  if (dir < 0) return -1;
  // The last name is opened from the folder just walked to, never through a
  // link: the walk followed the asker's own already.
  // What velmoran makes holds command lines: it is the user's alone.
  const int fd = openat(dir, last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int error = errno;
  if (fd >= 0 && folder_fd != nullptr) {
    *folder_fd = dir;
  } else {
    close(dir);
  }
  errno = error;
  return fd;
}

int OpenJudgedFolder(const std::string& path, std::string& last, Refusal& why) {
  const int walked = WalkToFolder(path, RunningUserAlone(), why, last);
  if (walked < 0) return -1;
  const int dir = openat(walked, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int error = errno;
  close(walked);
  errno = error;
  return dir;
}

}  // namespace platform
