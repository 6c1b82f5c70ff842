// The profile functions on files: reads answer from the cache's index of
// the file, and a write sets the value in the file's text and replaces the
// file whole.
#include "platform/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/posix/internal.h"
#include "platform/posix/profile_cache.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/trust.h"

namespace platform {
namespace {

constexpr std::int64_t kLongestWaitNs = kLongestWaitMs * 1'000'000;

struct stat our_last_write {};

// Whether st is of the file velmoran itself wrote last, unchanged since:
// the same file, size and content time (a rename may touch the rest).
bool OurLastWrite(const struct stat& st) {
  return st.st_dev == our_last_write.st_dev && st.st_ino == our_last_write.st_ino &&
         st.st_size == our_last_write.st_size &&
         ContentChangedNs(st) == ContentChangedNs(our_last_write);
}

// Whether the file read with stamp st may be changed now.
bool AtRest(const struct stat& st) {
  return OurLastWrite(st) || Settled(NowNs() - ContentChangedNs(st));
}

// A UTF-16 file of an odd size ends in half a character, which its text
// cannot hold: rewriting it would drop that byte, so it is not rewritten.
bool HasOddByte(const CachedFile& file) {
  const bool utf16 =
      file.encoding == ini::TextEncoding::kUtf16Le || file.encoding == ini::TextEncoding::kUtf16Be;
  if (!utf16 || file.st.st_size % 2 == 0) return false;
  static std::string said;
  if (said != file.path) {
    std::fprintf(stderr, "velmoran: not writing %s: a UTF-16 file with an odd last byte\n",
                 file.path.c_str());
    said = file.path;
  }
  return true;
}

// Replaces the file inside the folder the walk reaches and judges, by names
// within it: the file replaced is the one read (ReplaceFile checks its
// stamp), wherever a link or a rename elsewhere on the way points now.
Outcome WriteThroughFolder(const std::string& path, const std::string& bytes,
                           const struct stat* old) {
  Refusal why;
  WriteTarget target{-1, "", path};
  target.dir = OpenJudgedFolder(path, target.leaf, why);
  if (target.dir < 0) return Outcome::kFailed;
  struct stat written {};
  const Outcome outcome = ReplaceFile(target, bytes, old, &written);
  close(target.dir);
  if (outcome == Outcome::kDone) our_last_write = written;
  return outcome;
}

}  // namespace

ProfileOperation::ProfileOperation() { OpenOperation(); }

ProfileOperation::~ProfileOperation() { CloseOperation(); }

std::uint32_t SystemGetPrivateProfileStringA(const char* section, const char* key,
                                             const char* default_value, char* buffer,
                                             std::uint32_t room, const char* file) {
  const bool named = file != nullptr && *file != '\0';
  const ini::ProfileIndex& index = named ? IndexOf(Load(file)) : EmptyIndex();
  return ini::ProfileIndexRead(index, section, key, default_value, buffer, room);
}

bool SystemProfileNameListed(const char* section, const char* name, std::uint32_t room,
                             const char* file) {
  if (name == nullptr || file == nullptr || *file == '\0') return false;
  return ini::ProfileIndexListed(IndexOf(Load(file)), section, name, room);
}

Refusal SystemProfileFileRefusal(const char* file) {
  if (file == nullptr || *file == '\0') return {};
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
  // An editor that saves while we write wins; our change is then made again
  // on what it saved. The file is judged still by the stamp of what was
  // actually read, so a save that begins between a look and the read is
  // seen too.
  const std::int64_t give_up = NowNs() + kLongestWaitNs;
  for (int attempt = 0; attempt < kWriteTries;) {
    ForgetLook(file);
    const CachedFile& now = Load(file);
    if (now.state == FileState::kRead && !AtRest(now.st)) {
      if (NowNs() >= give_up) return false;
      // Each wait ends by the deadline, and at once for a close request.
      const std::int64_t settled = ContentChangedNs(now.st) + kSaveSettleNs;
      if (!RestUntil(std::min(std::max(settled, NowNs() + 10'000'000), give_up))) return false;
      continue;
    }
    ++attempt;
    // A file we cannot read, or must not trust, is not ours to overwrite.
    if (now.state == FileState::kUnreadable || now.state == FileState::kRefused) return false;
    const bool existed = now.state == FileState::kRead;
    const std::string& text = IndexOf(now).text;
    const std::string updated = ini::ProfileTextSet(text, section, key, value);
    if (existed && updated == text) return true;
    if (existed && HasOddByte(now)) return false;
    const struct stat old = now.st;
    const Outcome outcome =
        WriteThroughFolder(file, ini::EncodeText(updated, now.encoding), existed ? &old : nullptr);
    // The copy in memory is stale now: the next use reads what we wrote.
    Forget(file);
    if (outcome != Outcome::kChanged) return outcome == Outcome::kDone;
  }
  return false;
}

}  // namespace platform
