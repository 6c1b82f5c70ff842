#include "platform/posix/replace_file.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/posix/internal.h"
#include "platform/posix/temp_files.h"
#include "platform/posix/trust.h"
#include "platform/profile.h"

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

// Puts the whole new file under the target's name, if the target is still
// what it was when read (old), or still absent (no old).
// The name is looked at as it is (no link followed): the file judged and
// read is the one replaced, or the change is given up.
Outcome Install(NewFile& file, const WriteTarget& target, const struct stat* old) {
  const int dir = target.dir;
  const char* const leaf = target.leaf.c_str();
  if (old == nullptr && file.temp.empty()) {
    // A nameless new file takes the target's name directly, and only if
    // nobody made that file meanwhile.
    if (LinkNameless(file, dir, leaf)) return Outcome::kDone;
    return errno == EEXIST ? Outcome::kChanged : Outcome::kFailed;
  }
  if (!NameNewFile(file, dir, leaf)) return Outcome::kFailed;
  struct stat now {};
  const int error = StatAt(dir, leaf, &now);
  if (old == nullptr) {
    if (error != ENOENT) return Outcome::kChanged;
    if (linkat(dir, file.temp.c_str(), dir, leaf, 0) == 0) return Outcome::kDone;
    return errno == EEXIST ? Outcome::kChanged : Outcome::kFailed;
  }
  if (error != 0 || !SameStamp(now, *old)) return Outcome::kChanged;
  if (renameat(dir, file.temp.c_str(), dir, leaf) != 0) return Outcome::kFailed;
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
void Rescue(int old_fd, const WriteTarget& target, const struct stat& ours) {
  const std::int64_t give_up = NowNs() + kLongestWaitMs * 1'000'000;
  struct stat st {};
  do {
    if (fstat(old_fd, &st) != 0) return;
    const std::int64_t settled = ContentChangedNs(st) + kSaveSettleNs;
    if (NowNs() >= give_up) {
      std::fprintf(stderr,
                   "velmoran: %s: a save into the old file was still going on after %lld s; "
                   "not put back\n",
                   target.path.c_str(), static_cast<long long>(kLongestWaitMs / 1000));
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

Outcome ReplaceFile(const WriteTarget& target, const std::string& bytes, const struct stat* old,
                    struct stat* written) {
  // The old file, held open across the rename, to see whether someone wrote
  // into it just then. It must be the file that was read: its permissions
  // are the ones the new file takes.
  int old_fd = -1;
  if (old != nullptr) {
    old_fd = openat(target.dir, target.leaf.c_str(),
                    O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat held {};
    if (old_fd < 0 || fstat(old_fd, &held) != 0 || held.st_ino != old->st_ino ||
        held.st_dev != old->st_dev) {
      const bool gone = old_fd >= 0 || errno == ENOENT || errno == ELOOP;
      if (old_fd >= 0) close(old_fd);
      return gone ? Outcome::kChanged : Outcome::kFailed;
    }
  }
  // A folder where no new file can be made leaves the file as it is: a
  // rewrite in place would be torn by a kill or a full disk.
  NewFile file = OpenNewFile(target.dir, target.leaf);
  if (file.fd < 0) {
    if (old_fd >= 0) close(old_fd);
    return Outcome::kFailed;
  }
  // Only root can give the file back to its owner; for anyone else this
  // fails harmlessly and the file becomes theirs, as any editor would leave it.
  if (old != nullptr && fchown(file.fd, old->st_uid, old->st_gid) != 0) {
  }
  const bool whole = KeepPermissions(file.fd, old, old_fd) && WriteAll(file.fd, bytes) &&
                     fsync(file.fd) == 0 && fstat(file.fd, written) == 0;
  Outcome outcome = whole ? Install(file, target, old) : Outcome::kFailed;
  close(file.fd);
  if (!file.temp.empty()) unlinkat(target.dir, file.temp.c_str(), 0);
  if (outcome == Outcome::kDone) fsync(target.dir);
  struct stat after {};
  if (outcome == Outcome::kDone && old_fd >= 0 && fstat(old_fd, &after) == 0 &&
      after.st_ino == old->st_ino &&
      (after.st_size != old->st_size || ContentChangedNs(after) != ContentChangedNs(*old))) {
    struct stat ours = *written;
    if (StatAt(target.dir, target.leaf.c_str(), &ours) == 0) {
      Rescue(old_fd, target, ours);
    }
    outcome = Outcome::kChanged;
  }
  if (old_fd >= 0) close(old_fd);
  return outcome;
}

}  // namespace platform
