// The profile functions on files. Reads take the file as it is at the moment
// of the call; a write builds the new file beside the old one and renames it
// into place, so a crash or a full disk never leaves half a settings file.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "platform/posix/profile_text.h"

namespace platform {
namespace {

enum class ReadResult { kRead, kMissing, kFailed };

ReadResult ReadWholeFile(const char* path, std::string& text) {
  text.clear();
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return ReadResult::kFailed;
  }
  text.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[16384];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return ReadResult::kFailed;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  return ReadResult::kRead;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A settings path that is a symbolic link stays a link: the file it points
// to is the one that gets the new content.
std::string WriteTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  // A link to a file that does not exist yet: create the file it names.
  char target[PATH_MAX];
  ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
  if (n <= 0) return path;
  std::string t(target, static_cast<std::size_t>(n));
  if (t.front() == '/') return t;
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? t : path.substr(0, slash + 1) + t;
}

// The folder to make a temporary file in: a bare name lives in the current
// one.
std::string TempFolderFor(const std::string& path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? "." : folder;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool ReplaceFile(const std::string& target, const std::string& bytes, const struct stat* old) {
  const std::string folder = TempFolderFor(target);
  std::string temp = folder + "/." + FileNameOf(target) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  // Only root can give the file back to its owner; for anyone else this
  // fails harmlessly and the file becomes theirs, as any editor would leave it.
  if (old != nullptr && fchown(fd, old->st_uid, old->st_gid) != 0) {
  }
  bool ok = fchmod(fd, old != nullptr ? (old->st_mode & 07777) : NewFileMode()) == 0;
  ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace

std::uint32_t SystemGetPrivateProfileString(const char* section, const char* key,
                                            const char* default_value, char* buffer,
                                            std::uint32_t room, const char* file) {
  std::string text;
  if (file == nullptr || ReadWholeFile(file, text) != ReadResult::kRead) text.clear();
  return ProfileTextRead(text, section, key, default_value, buffer, room);
}

bool SystemWritePrivateProfileString(const char* section, const char* key, const char* value,
                                     const char* file) {
  if (section == nullptr || key == nullptr || value == nullptr || file == nullptr ||
      *file == '\0') {
    return false;
  }
  const std::string target = WriteTarget(file);
  std::string text;
  ReadResult read = ReadWholeFile(target.c_str(), text);
  // A file we cannot read is not ours to overwrite.
  if (read == ReadResult::kFailed) return false;
  struct stat old {};
  const bool existed = read == ReadResult::kRead && stat(target.c_str(), &old) == 0;
  std::string updated = ProfileTextSet(text, section, key, value);
  if (existed && updated == text) return true;
  return ReplaceFile(target, updated, existed ? &old : nullptr);
}

}  // namespace platform
