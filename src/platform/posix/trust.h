// Whose settings file it is. A scheduler must run only what its own user
// wrote, so, as cron does with a crontab, it refuses a file that someone
// else could have written, judging the file it actually opened.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/refusal.h"

namespace platform {

// Who asks: the running user, and that user's own private group (the group
// named after the user, with no other member), or -1 when it has none.
struct Asker {
  uid_t user;
  gid_t private_group;
};

// The running user and the user's private group, looked up afresh (the
// account database may change while velmoran runs); the user alone where
// no group is judged, which costs no look-up.
Asker RunningUser();
inline Asker RunningUserAlone() { return {getuid(), static_cast<gid_t>(-1)}; }

// What the account database says of the user's primary group.
struct GroupFacts {
  std::string name;
  std::vector<std::string> listed;  // the members its entry lists
  bool primary_of_another = false;  // another account has it as its primary group
};

// Whether the group is the user's private one: named after the user, with
// no other member, listed or by primary group.
bool IsPrivateGroup(const std::string& user_name, const GroupFacts& group);

// Whether an owner is one the asker trusts: the asker, or root.
bool TrustedOwner(uid_t owner, const Asker& asker);

// A file's or folder's own permissions: its stat(), and its extended access
// control list as the kernel stores it (the "system.posix_acl_access"
// attribute), "" when it has none.
struct Permissions {
  struct stat st;
  std::string acl;
};

// Whether another account may rename or replace what the open folder fd
// (an O_PATH descriptor will do) holds: its owner, or its bits or ACL unless
// it is sticky. What cannot be read of it counts against it.
bool FolderMayBeChanged(int fd, const struct stat& st, const Asker& asker);

// The open file's whole ACL (empty for none); false when it is there but
// cannot be read.
bool AclOf(int fd, std::string& acl);

// Whether the ACL lets an account other than the asker (and root) write,
// through a named user or group entry, or the owning group's entry, within
// the ACL's mask.
bool AclLetsOthersWrite(const Permissions& node, const Asker& asker);

// Why the asker must not trust the opened file, or none when it may,
// judged with the folder that holds it. Links on the way are the walk's
// to judge (OpenJudged).
Refusal Distrust(const Permissions& file, const Permissions& folder, const Asker& asker);

// A symbolic link on the way to path, any component, that another account
// owns, as OpenJudged's walk meets it; none when there is none.
Refusal ForeignLinkOnTheWay(const std::string& path, const Asker& asker);

// Opens path one name at a time from the root (or the current folder),
// never through a link another account owns, dangling or not: such a link
// ends the walk with link set. The last name is opened with flags (O_CREAT
// among them, if it may be made) from the folder that holds it; with
// folder_fd given, an O_PATH descriptor of that folder goes there. Returns
// the descriptor, or -1 and errno.
int OpenJudged(const std::string& path, int flags, Refusal& link, int* folder_fd);

// The folder that holds path's last name, reached by OpenJudged's walk and
// opened for reading: a write makes, links, renames and syncs its file there,
// never by a name that could lead elsewhere. The last name (after the user's
// own links) goes to last. -1 and errno, with why set for a link or a way
// another account may change, when the walk cannot reach it.
int OpenJudgedFolder(const std::string& path, std::string& last, Refusal& why);

// A log or an output file open for appending (O_APPEND), or -1: made 0600
// if missing, never through another account's link, and only a regular
// file of the user's with one name; standard error says once why not.
int OpenForAppend(const std::string& path);

// Why the asker must not trust the file open at fd, opened from the folder
// open at folder_fd.
Refusal DistrustOpened(int fd, int folder_fd);

}  // namespace platform
