#include "platform/posix/profile_cache.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/paths.h"
#include "platform/posix/internal.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/trust.h"
#include "platform/write_timing.h"

namespace platform {
namespace {

// A file changed this recently may change again within the same timestamp
// tick and keep its size, so its stamp cannot vouch for it: it is read
// afresh at every use until it is older. A file system that keeps
// nanoseconds stamps files from the kernel's coarse clock, so two of that
// clock's ticks are enough (a few milliseconds); one that keeps whole
// seconds, or coarser, needs two of those.
constexpr std::int64_t kRacyCoarseNs = 3'000'000'000;

std::int64_t RacyFineNs() {
  static const std::int64_t window = [] {
    std::int64_t tick = 10'000'000;
#ifdef CLOCK_REALTIME_COARSE
    timespec res{};
    if (clock_getres(CLOCK_REALTIME_COARSE, &res) == 0) {
      tick = Nanoseconds(res);
    }
#endif
    return std::max<std::int64_t>(2 * tick, 1'000'000);
  }();
  return window;
}

// The default settings file, the one it redirects to, and the files an
// operation tests for existence (velmoran-check tests every entry's program
// within one operation), with room to spare.
CachedFile cache[8];
int open_operations = 0;
std::uint64_t operation = 0;
std::uint64_t uses = 0;

std::uint64_t CurrentOperation() { return open_operations > 0 ? operation : 0; }

bool IsRacy(const struct stat& st) {
  const std::int64_t changed = std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim));
  const bool fine = st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0;
  const std::int64_t age = NowNs() - changed;
  // A stamp well ahead of the clock is a clock's doing, not a write in
  // this tick: a change would give the file another stamp.
  return age < (fine ? RacyFineNs() : kRacyCoarseNs) && age >= -kFutureStampMs * 1'000'000;
}

// Network file systems answer stat() from a cache that may be a minute
// old; opening the file makes the client ask the server (close-to-open
// consistency), so an edit made on another machine is seen at once.
bool OnNetwork(const std::string& path) {
  struct statfs fs {};
  if (statfs(path.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (sshfs and the like)
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
      return true;
    default:
      return false;
  }
}

// The look itself: stat(), or on a network file system open and fstat().
int Look(const std::string& path, bool network, struct stat* st) {
  if (!network) return stat(path.c_str(), st) == 0 ? 0 : errno;
  const int fd = OpenReadOnly(path);
  if (fd < 0) return errno;
  const int error = fstat(fd, st) == 0 ? 0 : errno;
  close(fd);
  return error;
}

// A path's slot. A new path takes the slot used longest ago, but never one
// that holds an index while another does not: existence tests must not push
// the settings files out.
CachedFile& Slot(const std::string& path) {
  CachedFile* victim = nullptr;
  for (CachedFile& file : cache) {
    if (file.path == path) {
      file.used = ++uses;
      return file;
    }
    const auto rank = [](const CachedFile& f) {
      return std::make_pair(f.index != nullptr, f.used);
    };
    if (victim == nullptr || rank(file) < rank(*victim)) victim = &file;
  }
  *victim = CachedFile{};
  victim->path = path;
  victim->used = ++uses;
  return *victim;
}

// Why the open file cannot be used, or "" when it can; its stamp goes into
// st, the stamp of the file actually read, even if its name has gone to
// another file since the look.
Refusal Unusable(int fd, int folder_fd, struct stat& st, FileState& state) {
  state = FileState::kUnreadable;
  if (fstat(fd, &st) != 0) return {RefusalCode::kUnreadable, errno};
  const Refusal why = DistrustOpened(fd, folder_fd);
  if (why) {
    // A folder or a device is no settings file at all; the rest could be.
    if (S_ISREG(st.st_mode)) state = FileState::kRefused;
    return why;
  }
  if (static_cast<std::uint64_t>(st.st_size) > kLargestSettingsFile) {
    return {RefusalCode::kTooLarge};
  }
  return {};
}

// A link another account owns, dangling on the way to a missing file, must
// not lead a first write anywhere: such a file is refused like one that is
// there.
Refusal MissingFileRefusal(const std::string& path) {
  return ForeignLinkOnTheWay(path, RunningUserAlone());
}

void ReadInto(CachedFile& file) {
  file.state = FileState::kUnreadable;
  file.refusal = {};
  file.index.reset();
  file.racy = true;
  // Every link on the way is judged as the walk meets it, and the file and
  // its folder are judged on the descriptors actually opened.
  Refusal link;
  int folder_fd = -1;
  const int fd = OpenJudged(file.path, O_RDONLY | O_NOCTTY | O_NONBLOCK, link, &folder_fd);
  if (fd < 0) {
    const int error = errno;
    if (link) {
      file.refusal = link;
      file.state = FileState::kRefused;
    } else if (error != ENOENT) {
      file.refusal = {RefusalCode::kUnreadable, error};
    } else {
      file.state = FileState::kMissing;
    }
    return;
  }
  std::string bytes;
  file.refusal = Unusable(fd, folder_fd, file.st, file.state);
  close(folder_fd);
  bool ok = !file.refusal;
  // Read up to the bound; nothing is reserved from a size the file may not
  // deliver.
  if (ok && !ReadAll(fd, kLargestSettingsFile, bytes)) {
    ok = false;
    file.refusal =
        errno == EFBIG ? Refusal{RefusalCode::kTooLarge} : Refusal{RefusalCode::kUnreadable, errno};
  }
  close(fd);
  if (!ok) {
    // A refused file keeps its stamp, so it is judged again only once it
    // has changed.
    file.racy = file.state != FileState::kRefused || IsRacy(file.st);
    return;
  }
  file.encoding = ini::DecodeText(bytes);
  file.index = std::make_unique<const ini::ProfileIndex>(std::move(bytes));
  file.racy = IsRacy(file.st);
  file.state = FileState::kRead;
}

}  // namespace

const ini::ProfileIndex& EmptyIndex() {
  static const ini::ProfileIndex empty{std::string()};
  return empty;
}

void OpenOperation() {
  if (open_operations++ == 0) ++operation;
}

void CloseOperation() { --open_operations; }

int LookAt(const std::string& path, struct stat* st) {
  if (open_operations == 0) return stat(path.c_str(), st) == 0 ? 0 : errno;
  CachedFile& file = Slot(path);
  if (file.looked_in != operation) {
    if (file.network < 0) file.network = OnNetwork(FolderOrDot(path)) ? 1 : 0;
    file.look_error = Look(path, file.network == 1, &file.look);
    file.looked_in = operation;
  }
  *st = file.look;
  return file.look_error;
}

const CachedFile& Load(const std::string& path) {
  struct stat st {};
  const int error = LookAt(path, &st);
  CachedFile& file = Slot(path);
  if (error != 0) {
    file.state = error == ENOENT ? FileState::kMissing : FileState::kUnreadable;
    file.refusal =
        error == ENOENT ? MissingFileRefusal(path) : Refusal{RefusalCode::kUnreadable, error};
    if (file.refusal && error == ENOENT) file.state = FileState::kRefused;
    file.index.reset();
    return file;
  }
  const bool judged = file.state == FileState::kRead || file.state == FileState::kRefused;
  if (judged && SameStamp(st, file.st)) {
    // One operation reads a file once, however recently it changed.
    if (!file.racy || (CurrentOperation() != 0 && file.read_in == operation)) return file;
  }
  ReadInto(file);
  file.read_in = CurrentOperation();
  return file;
}

const ini::ProfileIndex& IndexOf(const CachedFile& file) {
  return file.state == FileState::kRead ? *file.index : EmptyIndex();
}

void ForgetLook(const std::string& path) {
  for (CachedFile& file : cache) {
    if (file.path == path) file.looked_in = 0;
  }
}

void Forget(const std::string& path) {
  for (CachedFile& file : cache) {
    if (file.path == path) {
      const std::uint64_t used = file.used;
      file = CachedFile{};
      file.path = path;
      file.used = used;
    }
  }
}

}  // namespace platform
