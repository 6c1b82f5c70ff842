// Whose settings file it is. A scheduler must run only what its own user
// wrote, so, as cron does with a crontab, it refuses a file that someone
// else could have written, judging the file it actually opened.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/refusal.h"

namespace platform {

// Who asks: the running user, and that user's own private group (the group
// named after the user, with no other member), or -1 when it has none.
struct Asker {
  uid_t user;
  gid_t private_group;
};

Asker RunningUser();

// Whether an owner is one the asker trusts: the asker, or root.
bool TrustedOwner(uid_t owner, const Asker& asker);

// Why the asker must not trust the file, or none when it may.
// file is the opened file's fstat(); folder is the folder that holds it;
// link, when the path was a symbolic link, is the link's own lstat().
Refusal Distrust(const struct stat& file, const struct stat& folder, const struct stat* link,
                 const Asker& asker);

// The same for the file open at fd, which was opened by path.
Refusal DistrustOpened(int fd, const std::string& path);

}  // namespace platform
