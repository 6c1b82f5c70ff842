#include "platform/posix/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "platform/posix/internal.h"
#include "platform/posix/trust.h"
#include "platform/profile.h"

namespace platform {
namespace {

// A writer's temporary file for a target is ".NAME.velmoran-XXXXXX" beside
// it: a name only this writer makes, which the sweep of stale ones looks
// for, so a user's own ".NAME.backup" is never taken for one.
constexpr std::size_t kTempSuffixLength = 6;

std::string TempPrefix(const std::string& leaf) { return "." + leaf + ".velmoran-"; }

// The suffix comes from the kernel's random source: a name another account
// could foresee is one it could make first.
std::string TempName(const std::string& leaf) {
  const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[kTempSuffixLength];
  ssize_t got = 0;
  while ((got = getrandom(random, sizeof random, 0)) < 0 && errno == EINTR) {
  }
  if (got != static_cast<ssize_t>(sizeof random)) {
    // Never on a kernel of this century; O_EXCL still keeps the name ours.
    std::uint64_t seed = static_cast<std::uint64_t>(NowNs()) ^ static_cast<std::uint64_t>(getpid());
    for (unsigned char& r : random) r = static_cast<unsigned char>(seed >>= 5);
  }
  std::string suffix;
  for (unsigned char r : random) suffix += kLetters[r % 36];
  return TempPrefix(leaf) + suffix;
}

}  // namespace

// A live writer holds its name for moments only; one untouched for five
// seconds is a killed writer's. Only the user's own are removed: another
// account's file of that name is not velmoran's to delete.
void RemoveStaleTempFiles(const std::string& path) {
  std::string leaf;
  Refusal why;
  const int folder = OpenJudgedFolder(path, leaf, why);
  DIR* dir = folder < 0 ? nullptr : fdopendir(folder);
  if (dir == nullptr) {
    if (folder >= 0) close(folder);
    return;
  }
  const std::string prefix = TempPrefix(leaf);
  const std::time_t stale = std::time(nullptr) - 5;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + kTempSuffixLength ||
        name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    struct stat st {};
    if (StatAt(folder, name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        st.st_mtime < stale) {
      unlinkat(folder, name.c_str(), 0);
    }
  }
  closedir(dir);
}

NewFile OpenNewFile(int dir, const std::string& leaf) {
  NewFile file;
#ifdef O_TMPFILE
  file.fd = openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (file.fd >= 0) return file;
#endif
  for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
    file.temp = TempName(leaf);
    file.fd =
        openat(dir, file.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file.fd < 0 && errno != EEXIST) break;
  }
  if (file.fd < 0) file.temp.clear();
  return file;
}

// linkat's AT_EMPTY_PATH would need a capability; the descriptor's entry
// in /proc names the same file for anyone.
bool LinkNameless(const NewFile& file, int dir, const std::string& name) {
  return linkat(AT_FDCWD, ProcFdPath(file.fd).c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool NameNewFile(NewFile& file, int dir, const std::string& leaf) {
  if (!file.temp.empty()) return true;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string temp = TempName(leaf);
    if (LinkNameless(file, dir, temp)) {
      file.temp = temp;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace platform
