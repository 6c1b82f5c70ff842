#include "platform/posix/replace_file.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/paths.h"
#include "platform/posix/internal.h"
#include "platform/posix/temp_files.h"
#include "platform/posix/trust.h"
#include "platform/profile.h"
#include "platform/refusal.h"

namespace platform {

namespace {

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool SameStamp(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         SameTime(a.st_mtim, b.st_mtim) && SameTime(a.st_ctim, b.st_ctim);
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

// The old file's own permissions go to the new one: its mode, and its ACL
// or none, whatever default ACL the folder would give a new file. A file
// velmoran makes from nothing holds command lines: it is the user's alone.
bool KeepPermissions(int fd, const struct stat* old, int old_fd) {
  std::string acl;
  if (old != nullptr && (old_fd < 0 || !AclOf(old_fd, acl))) return false;
  if (fchmod(fd, old != nullptr ? (old->st_mode & 07777) : 0600) != 0) return false;
  if (!acl.empty()) {
    return fsetxattr(fd, "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  }
  return fremovexattr(fd, "system.posix_acl_access") == 0 || errno == ENODATA || errno == ENOTSUP ||
         errno == EOPNOTSUPP;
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
// the name still holds what we wrote. A close request does not end this
// wait, which lasts a second past the save's last change: a save is never
// dropped for a close. Only an editor still writing after the writers'
// longest wait ends it, and standard error says so.
void Rescue(int old_fd, const std::string& target, const struct stat& ours) {
  const std::int64_t give_up = NowNs() + kLongestWaitMs * 1'000'000;
  struct stat st {};
  do {
    if (fstat(old_fd, &st) != 0) return;
    const std::int64_t settled = ContentChangedNs(st) + kSaveSettleNs;
    if (NowNs() >= give_up) {
      std::fprintf(stderr,
                   "velmoran: %s: a save into the old file was still going on after %lld s; "
                   "not put back\n",
                   target.c_str(), static_cast<long long>(kLongestWaitMs / 1000));
      return;
    }
    SleepUntil(std::min(settled, give_up));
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
  // The old file, held open across the rename, to see whether someone wrote
  // into it just then.
  const int old_fd = old != nullptr ? OpenReadOnly(target) : -1;
  const bool whole = KeepPermissions(file.fd, old, old_fd) && WriteAll(file.fd, bytes) &&
                     fsync(file.fd) == 0 && fstat(file.fd, written) == 0;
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
