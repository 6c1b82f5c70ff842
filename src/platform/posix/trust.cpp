#include "platform/posix/trust.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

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

Asker RunningUser() {
  static const Asker asker = [] {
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
    a.private_group = gid;
    return a;
  }();
  return asker;
}

Refusal Distrust(const struct stat& file, const struct stat& folder, const struct stat* link,
                 const Asker& asker) {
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
  if (!TrustedOwner(folder.st_uid, asker)) return {RefusalCode::kForeignFolder};
  if (OthersMayWrite(folder, asker) && !(folder.st_mode & S_ISVTX)) {
    return {RefusalCode::kOthersWriteFolder};
  }
  return {};
}

Refusal DistrustOpened(int fd, const std::string& path) {
  struct stat file {};
  if (fstat(fd, &file) != 0) return {RefusalCode::kUnreadable, errno};
  // Every link on the way counts: whoever owns one may point it elsewhere.
  // The first one that is not the asker's is judged, or else the first one.
  const Asker asker = RunningUser();
  struct stat link_stat {};
  bool is_link = false;
  std::string at = path;
  for (int hop = 0; hop < 16; ++hop) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (!is_link || TrustedOwner(link_stat.st_uid, asker)) link_stat = st;
    is_link = true;
    at = LinkTarget(at);
    if (at.empty()) break;
  }
  // The folder that matters is the one that holds the file itself, where
  // whoever may write the folder may put another file in its place.
  std::string real = path;
  if (is_link) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return {RefusalCode::kUnreadable, errno};
    real = resolved;
  }
  const std::string folder_name = FolderOrDot(real);
  struct stat folder {};
  if (stat(folder_name.c_str(), &folder) != 0) return {RefusalCode::kUnreadable, errno};
  return Distrust(file, folder, is_link ? &link_stat : nullptr, asker);
}

}  // namespace platform
