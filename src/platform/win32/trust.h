// Whose settings file it is, on Windows: its access list and its folder's
// say who may change it. velmoran runs only what its user wrote, so a file
// that another account may write, replace or re-permit is refused, as on
// Linux, and so is one reached through another account's link or junction.
#pragma once

#include <windows.h>

#include <aclapi.h>

#include <string>
#include <vector>

#include "platform/refusal.h"

namespace platform {

// The running user's SID; null when the token cannot be read. A process's
// user never changes, so it is read once.
PSID UserSid();

// Whether the object open at handle (with READ_CONTROL) is owned by an
// account the user trusts (TrustedSid), or by the user's very SID. An owner
// that cannot be read, or none, is neither.
bool OwnerTrusted(HANDLE object, SE_OBJECT_TYPE type, PSID user);
bool OwnerIsUser(HANDLE object, SE_OBJECT_TYPE type);

// Whether the account is one the user trusts: the user, the
// Administrators, SYSTEM or TrustedInstaller.
bool TrustedSid(PSID sid, PSID user);

// Why the object with this security descriptor must not be trusted: an
// owner other than a trusted account, or an access list (none at all counts
// as everyone) that lets another account write, append to, delete,
// re-permit or take the file, or add or delete files in the folder. Deny
// entries are honoured in their order, and inherit-only entries do not
// count. None when it may be trusted.
Refusal DistrustDescriptor(PSECURITY_DESCRIPTOR descriptor, PSID user, bool folder);

// Whether another account may rename or replace a folder on the way: by
// deleting it (its own descriptor), or what its parent holds (the parent's;
// null for a root). Whatever cannot be read counts as may.
bool OthersMayReplace(PSECURITY_DESCRIPTOR folder, PSECURITY_DESCRIPTOR parent, PSID user);

// A log or an output file open for appending (FILE_APPEND_DATA), as itself:
// no link or junction of another account's on the way or at its end, and a
// file the user may trust; null when it is none of these.
HANDLE OpenForAppend(const std::string& path, PSID user);

// The object's owner and access list; null when they cannot be read.
PSECURITY_DESCRIPTOR DescriptorOf(const std::string& path);

// The object's owner and access list, judged; what cannot be read is
// refused.
Refusal DistrustObject(const std::string& path, PSID user, bool folder);

// The first symbolic link or junction on the way to path that another
// account owns; none when there is none.
Refusal ForeignLinkOnTheWay(const std::string& path, PSID user);

}  // namespace platform
