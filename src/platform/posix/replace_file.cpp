#include "platform/posix/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <string>

#include "platform/paths.h"
#include "platform/posix/internal.h"
#include "platform/profile.h"
#include "platform/refusal.h"

namespace platform {

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// A writer's temporary file for a target is ".NAME.XXXXXX" beside it: a name
// only this writer makes, which the sweep of stale ones looks for.
constexpr std::size_t kTempSuffixLength = 6;

std::string TempPrefix(const std::string& target) { return "." + FileNameOf(target) + "."; }

}  // namespace

bool SameStamp(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         SameTime(a.st_mtim, b.st_mtim) && SameTime(a.st_ctim, b.st_ctim);
}

// A live writer holds its name for moments only; one untouched for five
// seconds is a killed writer's.
void RemoveStaleTempFiles(const std::string& path) {
  const std::string folder = FolderOrDot(path);
  const std::string prefix = TempPrefix(path);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::time_t stale = std::time(nullptr) - 5;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTempSuffixLength ||
        name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    const std::string full = JoinPath(folder, name);
    struct stat st {};
    if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < stale) {
      unlink(full.c_str());
    }
  }
  closedir(dir);
}

// A settings path that is a symbolic link stays a link: the file it points
// to is the one that gets the new content.
std::string WriteTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  // A link to a file that does not exist yet: create the file it names.
  const std::string target = LinkTarget(path);
  return target.empty() ? path : target;
}

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A new file, not yet under the target's name. Where the system has
// nameless files the content gets a name only once it is whole, so a kill
// leaves nothing behind; elsewhere it has a temporary name beside the target
// from the start.
struct NewFile {
  int fd = -1;
  std::string temp;  // "" while the file has no name
};

std::string TempName(const std::string& target) {
  static unsigned counter = 0;
  const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u ^
                  static_cast<unsigned>(std::time(nullptr)) ^ (++counter * 40503u);
  std::string suffix;
  for (std::size_t i = 0; i < kTempSuffixLength; ++i, seed = seed * 1103515245u + 12345u) {
    suffix += kLetters[(seed >> 16) % 36];
  }
  return JoinPath(FolderOrDot(target), TempPrefix(target) + suffix);
}

NewFile OpenNewFile(const std::string& target) {
  NewFile file;
#ifdef O_TMPFILE
  file.fd = open(FolderOrDot(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file.fd >= 0) return file;
#endif
  for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
    file.temp = TempName(target);
    file.fd = open(file.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file.fd < 0 && errno != EEXIST) break;
  }
  if (file.fd < 0) file.temp.clear();
  return file;
}

// Links the nameless file under name; errno tells why when it cannot.
bool LinkNameless(const NewFile& file, const std::string& name) {
  const std::string fd_path = "/proc/self/fd/" + std::to_string(file.fd);
  return linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Gives a whole nameless file its temporary name.
bool NameNewFile(NewFile& file, const std::string& target) {
  if (!file.temp.empty()) return true;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string temp = TempName(target);
    if (LinkNameless(file, temp)) {
      file.temp = temp;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

void SyncFolder(const std::string& target) {
  const int dir = open(FolderOrDot(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// Puts the whole new file under the target's name, if the target is still
// what it was when read (old), or still absent (no old).
Outcome Install(NewFile& file, const std::string& target, const struct stat* old) {
  if (old == nullptr && file.temp.empty()) {
    // A nameless new file takes the target's name directly, and only if
    // nobody made that file meanwhile.
    if (LinkNameless(file, target)) return Outcome::kDone;
    return errno == EEXIST ? Outcome::kChanged : Outcome::kFailed;
  }
  if (!NameNewFile(file, target)) return Outcome::kFailed;
  struct stat now {};
  const int error = stat(target.c_str(), &now) == 0 ? 0 : errno;
  if (old == nullptr) {
    if (error != ENOENT) return Outcome::kChanged;
    if (link(file.temp.c_str(), target.c_str()) == 0) return Outcome::kDone;
    return errno == EEXIST ? Outcome::kChanged : Outcome::kFailed;
  }
  if (error != 0 || !SameStamp(now, *old)) return Outcome::kChanged;
  if (rename(file.temp.c_str(), target.c_str()) != 0) return Outcome::kFailed;
  file.temp.clear();
  return Outcome::kDone;
}

// The old file changed just as the new one took its name: an editor that
// opened it a moment before is saving into it, and its save would be lost
// with it. Once it has come to rest, its content takes the name back, if
// the name still holds what we wrote.
void Rescue(int old_fd, const std::string& target, const struct stat& ours) {
  struct stat st {};
  do {
    if (fstat(old_fd, &st) != 0) return;
    RestUntil(ContentChangedNs(st) + kSaveSettleNs);
  } while (fstat(old_fd, &st) == 0 && NowNs() - ContentChangedNs(st) < kSaveSettleNs);
  std::string bytes;
  if (lseek(old_fd, 0, SEEK_SET) != 0 || !ReadAll(old_fd, kLargestSettingsFile, bytes)) return;
  struct stat written {};
  ReplaceFile(target, bytes, &ours, &written);
}

}  // namespace

Outcome ReplaceFile(const std::string& target, const std::string& bytes, const struct stat* old,
                    struct stat* written) {
  // A folder where no new file can be made leaves the file as it is: a
  // rewrite in place would be torn by a kill or a full disk.
  NewFile file = OpenNewFile(target);
  if (file.fd < 0) return Outcome::kFailed;
  // Only root can give the file back to its owner; for anyone else this
  // fails harmlessly and the file becomes theirs, as any editor would leave it.
  if (old != nullptr && fchown(file.fd, old->st_uid, old->st_gid) != 0) {
  }
  const bool whole =
      fchmod(file.fd, old != nullptr ? (old->st_mode & 07777) : NewFileMode()) == 0 &&
      WriteAll(file.fd, bytes) && fsync(file.fd) == 0 && fstat(file.fd, written) == 0;
  // The old file, held open across the rename, to see whether someone wrote
  // into it just then.
  const int old_fd =
      old != nullptr ? OpenReadOnly(target) : -1;
  Outcome outcome = whole ? Install(file, target, old) : Outcome::kFailed;
  close(file.fd);
  if (!file.temp.empty()) unlink(file.temp.c_str());
  if (outcome == Outcome::kDone) SyncFolder(target);
  struct stat after {};
  if (outcome == Outcome::kDone && old_fd >= 0 && fstat(old_fd, &after) == 0 &&
      after.st_ino == old->st_ino &&
      (after.st_size != old->st_size || ContentChangedNs(after) != ContentChangedNs(*old))) {
    struct stat ours = *written;
    if (stat(target.c_str(), &ours) == 0) Rescue(old_fd, target, ours);
    outcome = Outcome::kChanged;
  }
  if (old_fd >= 0) close(old_fd);
  return outcome;
}

}  // namespace platform
