// The profile functions on files: reads answer from the cache's index of
// the file, and a write sets the value in the file's text and replaces the
// file whole.
#include "platform/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/posix/profile_cache.h"
#include "platform/posix/replace_file.h"

namespace platform {
namespace {

// An editor may save a file in place: it cuts the file short, then writes
// it in pieces. A file changed less than this ago may be in the middle of
// such a save, so velmoran waits until it has been still this long before
// it reads the file to change it, however long the save takes (up to
// kLongestWaitNs). Its own writes do not count.
constexpr std::int64_t kStillNs = 1'000'000'000;
constexpr std::int64_t kLongestWaitNs = 30'000'000'000;

struct stat our_last_write {};

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// When the content last changed: a save in place or a new file renamed into
// place both set it.
std::int64_t ChangedNs(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// False when the file never came to rest.
bool WaitUntilStill(const std::string& path) {
  const std::int64_t give_up = NowNs() + kLongestWaitNs;
  for (;;) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || SameStamp(st, our_last_write)) return true;
    const std::int64_t now = NowNs();
    const std::int64_t still = now - ChangedNs(st);
    if (still >= kStillNs) return true;
    if (now >= give_up) return false;
    const std::int64_t wait = std::max<std::int64_t>(kStillNs - still, 10'000'000);
    timespec pause{static_cast<std::time_t>(wait / 1'000'000'000),
                   static_cast<long>(wait % 1'000'000'000)};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace

ProfileOperation::ProfileOperation() { OpenOperation(); }

ProfileOperation::~ProfileOperation() { CloseOperation(); }

std::uint32_t SystemGetPrivateProfileStringA(const char* section, const char* key,
                                             const char* default_value, char* buffer,
                                             std::uint32_t room, const char* file) {
  static const ini::ProfileIndex empty{std::string()};
  const bool named = file != nullptr && *file != '\0';
  const ini::ProfileIndex& index = named ? IndexOf(Load(file)) : empty;
  return ini::ProfileIndexRead(index, section, key, default_value, buffer, room);
}

bool SystemProfileNameListed(const char* section, const char* name, std::uint32_t room,
                             const char* file) {
  if (name == nullptr || file == nullptr || *file == '\0') return false;
  return ini::ProfileIndexListed(IndexOf(Load(file)), section, name, room);
}

std::string SystemProfileFileRefusal(const char* file) {
  if (file == nullptr || *file == '\0') return "";
  return Load(file).refusal;
}

bool SystemWritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                      const char* file) {
  if (section == nullptr || key == nullptr || value == nullptr || file == nullptr ||
      *file == '\0') {
    return false;
  }
  // Nothing is written into a file that is not ours, nor through a link
  // that is not.
  if (Load(file).state == FileState::kRefused) return false;
  const std::string target = WriteTarget(file);
  // An editor that saves while we write wins; our change is then made again
  // on what it saved.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (!WaitUntilStill(target)) return false;
    ForgetLook(target);
    const CachedFile& now = Load(target);
    // A file we cannot read, or must not trust, is not ours to overwrite.
    if (now.state == FileState::kUnreadable || now.state == FileState::kRefused) return false;
    const bool existed = now.state == FileState::kRead;
    const std::string& text = IndexOf(now).text;
    const std::string updated = ini::ProfileTextSet(text, section, key, value);
    if (existed && updated == text) return true;
    const struct stat old = now.st;
    const Outcome outcome =
        ReplaceFile(target, ini::EncodeText(updated, now.encoding), existed ? &old : nullptr);
    // The copy in memory is stale now: the next use reads what we wrote,
    // under whichever name it asks.
    Forget(target);
    Forget(file);
    if (outcome == Outcome::kDone && stat(target.c_str(), &our_last_write) != 0) {
      our_last_write = {};
    }
    if (outcome != Outcome::kChanged) return outcome == Outcome::kDone;
  }
  return false;
}

}  // namespace platform
