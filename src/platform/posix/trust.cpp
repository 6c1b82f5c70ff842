#include "platform/posix/trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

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

bool IsPrivateGroup(const std::string& user_name, const GroupFacts& group) {
  if (group.name != user_name || group.primary_of_another) return false;
  for (const std::string& member : group.listed) {
    if (member != user_name) return false;
  }
  return true;
}

bool TrustedOwner(uid_t owner, const Asker& asker) { return owner == asker.user || owner == 0; }

namespace {

Asker LookUpRunningUser() {
  Asker a{getuid(), static_cast<gid_t>(-1)};
  const passwd* pw = getpwuid(a.user);
  if (pw == nullptr) return a;
  const std::string name = pw->pw_name;
  const gid_t gid = pw->pw_gid;
  const group* gr = getgrgid(gid);
  if (gr == nullptr) return a;
  GroupFacts facts;
  facts.name = gr->gr_name;
  for (char** member = gr->gr_mem; *member != nullptr; ++member) facts.listed.push_back(*member);
  // Members by their primary group are not listed in the group's entry:
  // only the account database's users say so.
  setpwent();
  while (const passwd* other = getpwent()) {
    if (other->pw_gid == gid && other->pw_uid != a.user) {
      facts.primary_of_another = true;
      break;
    }
  }
  endpwent();
  if (IsPrivateGroup(name, facts)) a.private_group = gid;
  return a;
}

}  // namespace

// The account database is asked again for each read of a changed file, but
// not more than once a second: a file saved a moment ago is read at every
// operation, and a directory service answers slowly.
Asker RunningUser() {
  static Asker asker{};
  static std::int64_t asked = 0;
  const std::int64_t now = MonotonicNs();
  if (asked == 0 || now - asked >= kNsPerSecond) {
    asker = LookUpRunningUser();
    asked = now;
  }
  return asker;
}

bool AclLetsOthersWrite(const Permissions& node, const Asker& asker) {
  // The kernel's layout: a 4-byte version, then 8-byte entries of a 2-byte
  // tag, 2-byte permissions and a 4-byte id, all little-endian.
  constexpr unsigned kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10;
  constexpr unsigned kWrite = 2;
  const std::string& a = node.acl;
  const auto byte = [&a](std::size_t i) { return static_cast<unsigned char>(a[i]); };
  if (a.size() < 4) return false;
  bool masked_out = false;
  for (std::size_t at = 4; at + 8 <= a.size(); at += 8) {
    if ((byte(at) | byte(at + 1) << 8) == kMask) masked_out = ((byte(at + 2) & kWrite) == 0);
  }
  if (masked_out) return false;
  for (std::size_t at = 4; at + 8 <= a.size(); at += 8) {
    const unsigned tag = byte(at) | byte(at + 1) << 8;
    const bool writes = (byte(at + 2) & kWrite) != 0;
    const std::uint32_t id = static_cast<std::uint32_t>(byte(at + 4)) | byte(at + 5) << 8 |
                             byte(at + 6) << 16 | static_cast<std::uint32_t>(byte(at + 7)) << 24;
    if (!writes) continue;
    if (tag == kUser && !TrustedOwner(static_cast<uid_t>(id), asker)) return true;
    if (tag == kGroup && static_cast<gid_t>(id) != asker.private_group) return true;
    if (tag == kGroupObj && node.st.st_gid != asker.private_group) return true;
  }
  return false;
}

namespace {

// Why no one but the asker (and root) is alone in charge of what the folder
// holds, or none: the folder rule, for the file's own folder and for every
// folder on the way alike. In a sticky folder only a file's owner may
// replace it.
Refusal DistrustFolder(const Permissions& folder_node, const Asker& asker) {
  const struct stat& folder = folder_node.st;
  if (!TrustedOwner(folder.st_uid, asker)) return {RefusalCode::kForeignFolder};
  if (folder.st_mode & S_ISVTX) return {};
  if (OthersMayWrite(folder, asker)) return {RefusalCode::kOthersWriteFolder};
  if (AclLetsOthersWrite(folder_node, asker)) return {RefusalCode::kAclWritesFolder};
  return {};
}

// Judges as the asker alone first (the user, no private group known), and
// asks the account database only when a group could write: the user's
// private group is the one thing only it can tell, and without a group
// entry that writes the name-service modules stay unloaded.
template <typename Judge>
Refusal JudgeAsUser(const Asker& alone_asker, Judge judge) {
  const Refusal alone = judge(alone_asker);
  switch (alone.code) {
    case RefusalCode::kGroupWrites:
    case RefusalCode::kAclWrites:
    case RefusalCode::kOthersWriteFolder:
    case RefusalCode::kAclWritesFolder:
      return judge(RunningUser());
    default:
      return alone;
  }
}

}  // namespace

Refusal Distrust(const Permissions& file_node, const Permissions& folder_node, const Asker& asker) {
  const struct stat& file = file_node.st;
  if (S_ISDIR(file.st_mode)) return {RefusalCode::kFolder};
  if (!S_ISREG(file.st_mode)) return {RefusalCode::kNotRegular};
  if (!TrustedOwner(file.st_uid, asker)) return {RefusalCode::kForeignOwner};
  // Another name may lie in a folder someone else controls, and a write
  // could only keep both names by rewriting the file in place, which a
  // kill tears. cron refuses such a file too.
  if (file.st_nlink > 1) return {RefusalCode::kManyLinks};
  if (file.st_mode & S_IWOTH) return {RefusalCode::kAnyoneWrites};
  if (OthersMayWrite(file, asker)) return {RefusalCode::kGroupWrites};
  if (AclLetsOthersWrite(file_node, asker)) return {RefusalCode::kAclWrites};
  return DistrustFolder(folder_node, asker);
}

namespace {

constexpr char kAclName[] = "system.posix_acl_access";

// The whole ACL, however long: its size is asked first, and asked again if
// it grew meanwhile. false when it is there but cannot be read; a file
// system without ACLs, or a file without one, has an empty ACL.
template <typename Get>
bool ReadAcl(Get get, std::string& acl) {
  acl.clear();
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP;
    acl.resize(static_cast<std::size_t>(size));
    const ssize_t n = size == 0 ? 0 : get(&acl[0], acl.size());
    if (n >= 0) {
      acl.resize(static_cast<std::size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;
  }
  return false;
}

}  // namespace

bool AclOf(int fd, std::string& acl) {
  return ReadAcl([fd](char* room, std::size_t size) { return fgetxattr(fd, kAclName, room, size); },
                 acl);
}

namespace {

// The same for a folder held only by an O_PATH descriptor, which
// fgetxattr() does not take: through its name in /proc.
bool AclOfHeld(int fd, std::string& acl) {
  const std::string path = ProcFdPath(fd);
  return ReadAcl([&path](char* room,
                         std::size_t size) { return getxattr(path.c_str(), kAclName, room, size); },
                 acl);
}

}  // namespace

namespace {

// Whether another account may rename or replace what the folder holds: its
// owner, or its bits or ACL unless it is sticky. What cannot be read of it
// counts against it.
bool JudgeFolder(int fd, const struct stat& st, const Asker& asker) {
  Permissions node{st, ""};
  // The ACL is read only where it can matter: a folder of the user's (or
  // root's) that is not sticky.
  const bool acl_matters = TrustedOwner(st.st_uid, asker) && !(st.st_mode & S_ISVTX);
  if (acl_matters && !AclOfHeld(fd, node.acl)) return true;
  return static_cast<bool>(
      JudgeAsUser(asker, [&node](const Asker& a) { return DistrustFolder(node, a); }));
}

}  // namespace

// A folder's judgement holds while its change time does: a change of its
// owner, mode or ACL moves that time. A walk right after a write passes the
// same few folders at every operation.
bool FolderMayBeChanged(int fd, const struct stat& st, const Asker& asker) {
  struct Judged {
    dev_t dev;
    ino_t ino;
    std::int64_t changed;
    uid_t asker;
    bool may;
  };
  static Judged memo[8];
  static unsigned next = 0;
  const std::int64_t changed = Nanoseconds(st.st_ctim);
  for (const Judged& j : memo) {
    if (j.changed == changed && j.ino == st.st_ino && j.dev == st.st_dev && j.asker == asker.user &&
        changed != 0) {
      return j.may;
    }
  }
  const bool may = JudgeFolder(fd, st, asker);
  memo[next++ % 8] = {st.st_dev, st.st_ino, changed, asker.user, may};
  return may;
}

Refusal DistrustOpened(int fd, int folder_fd) {
  Permissions file{};
  if (fstat(fd, &file.st) != 0) return {RefusalCode::kUnreadable, errno};
  if (!AclOf(fd, file.acl)) return {RefusalCode::kAclUnreadable};
  // The folder that matters is the one that holds the file itself, where
  // whoever may write the folder may put another file in its place.
  Permissions folder{};
  if (fstat(folder_fd, &folder.st) != 0) return {RefusalCode::kUnreadable, errno};
  if (!AclOfHeld(folder_fd, folder.acl)) return {RefusalCode::kAclUnreadable};
  return JudgeAsUser(RunningUserAlone(),
                     [&](const Asker& asker) { return Distrust(file, folder, asker); });
}

}  // namespace platform
