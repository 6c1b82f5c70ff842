#include "platform/win32/trust.h"

#include <aclapi.h>

#include "platform/paths.h"

namespace platform {
namespace {

// What lets an account change the file, or what the folder holds.
constexpr DWORD kFileWriting = FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC |
                               WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
constexpr DWORD kFolderWriting = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD |
                                 DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
  BYTE room[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof room;
  return CreateWellKnownSid(type, nullptr, room, &size) && EqualSid(sid, room);
}

// TrustedInstaller's service SID, S-1-5-80-956008885-3418522649-1831038044-
// 1853292631-2271478464.
bool IsTrustedInstaller(PSID sid) {
  static const DWORD kSub[] = {80, 956008885, 3418522649, 1831038044, 1853292631, 2271478464};
  const SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  const PSID_IDENTIFIER_AUTHORITY authority = GetSidIdentifierAuthority(sid);
  if (*GetSidSubAuthorityCount(sid) != 6 || memcmp(authority, &nt, sizeof nt) != 0) return false;
  for (DWORD i = 0; i < 6; ++i) {
    if (*GetSidSubAuthority(sid, i) != kSub[i]) return false;
  }
  return true;
}

// A deny entry covers the account it names, and every account only where
// it names Everyone, which holds every account but ANONYMOUS LOGON. Which
// accounts another group holds cannot be told from the list, so its deny
// entry is taken to cover no one else.
bool DenyCovers(PSID deny_sid, PSID allowed_sid) {
  if (EqualSid(deny_sid, allowed_sid)) return true;
  return IsWellKnown(deny_sid, WinWorldSid) && !IsWellKnown(allowed_sid, WinAnonymousSid);
}

enum class Kind { kAllow, kDeny, kOther, kUnknown };

// An entry as the rule reads it: what kind it is, its rights with the
// generic ones mapped to the file's own, and the account it names. A
// callback entry is conditional: its allow counts, its deny may not hold
// and is not counted.
struct Entry {
  Kind kind = Kind::kUnknown;
  DWORD mask = 0;
  PSID sid = nullptr;
  bool inherit_only = false;
};

Entry ReadEntry(const ACE_HEADER* header) {
  Entry e;
  e.inherit_only = (header->AceFlags & INHERIT_ONLY_ACE) != 0;
  const BYTE* at = reinterpret_cast<const BYTE*>(header) + sizeof(ACE_HEADER);
  e.mask = *reinterpret_cast<const DWORD*>(at);
  at += sizeof(DWORD);
  switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
      e.kind = Kind::kAllow;
      break;
    case ACCESS_DENIED_ACE_TYPE:
      e.kind = Kind::kDeny;
      break;
    case ACCESS_DENIED_CALLBACK_ACE_TYPE:
      e.kind = Kind::kOther;
      break;
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE: {
      // The flags say which of the two object type GUIDs come before the SID.
      const DWORD flags = *reinterpret_cast<const DWORD*>(at);
      at += sizeof(DWORD) + ((flags & ACE_OBJECT_TYPE_PRESENT) ? sizeof(GUID) : 0) +
            ((flags & ACE_INHERITED_OBJECT_TYPE_PRESENT) ? sizeof(GUID) : 0);
      e.kind = header->AceType == ACCESS_DENIED_OBJECT_ACE_TYPE            ? Kind::kDeny
               : header->AceType == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE ? Kind::kOther
                                                                           : Kind::kAllow;
      break;
    }
    case SYSTEM_AUDIT_ACE_TYPE:
    case SYSTEM_ALARM_ACE_TYPE:
      e.kind = Kind::kOther;  // no access either way
      return e;
    default:
      return e;  // kUnknown
  }
  e.sid = const_cast<BYTE*>(at);
  GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                             FILE_ALL_ACCESS};
  MapGenericMask(&e.mask, &mapping);
  return e;
}

// Whether the entry's account is one that cannot be another's on the object
// itself: a trusted account, OWNER RIGHTS where the owner is trusted, or
// CREATOR OWNER and CREATOR GROUP, which stand for whoever creates a child
// and grant nothing on the object.
bool NoOther(PSID sid, PSID user) {
  return TrustedSid(sid, user) || IsWellKnown(sid, WinCreatorOwnerSid) ||
         IsWellKnown(sid, WinCreatorGroupSid) || IsWellKnown(sid, WinCreatorOwnerRightsSid);
}

enum class Verdict { kNoOther, kOtherMay, kUnjudged };

// Whether an account other than the trusted ones may do any of rights.
// The owner has been judged trusted before, so OWNER RIGHTS is the owner's.
Verdict OthersMay(PACL dacl, PSID user, DWORD rights) {
  std::vector<Entry> entries;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) return Verdict::kUnjudged;
    entries.push_back(ReadEntry(header));
    if (entries.back().kind == Kind::kUnknown) return Verdict::kUnjudged;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& allow = entries[i];
    if (allow.kind != Kind::kAllow || allow.inherit_only || NoOther(allow.sid, user)) continue;
    DWORD granted = allow.mask & rights;
    // Windows reads the list in order: what a deny entry before this one
    // takes away, this one cannot give.
    for (std::size_t j = 0; j < i && granted != 0; ++j) {
      const Entry& deny = entries[j];
      if (deny.kind == Kind::kDeny && !deny.inherit_only && DenyCovers(deny.sid, allow.sid)) {
        granted &= ~deny.mask;
      }
    }
    if (granted != 0) return Verdict::kOtherMay;
  }
  return Verdict::kNoOther;
}

}  // namespace

namespace {

std::vector<BYTE> ReadUserSid() {
  std::vector<BYTE> room;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return room;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> info(size);
  if (size > 0 && GetTokenInformation(token, TokenUser, info.data(), size, &size)) {
    const PSID sid = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
    room.assign(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
  }
  CloseHandle(token);
  return room;
}

}  // namespace

PSID UserSid() {
  static std::vector<BYTE> sid = ReadUserSid();
  return sid.empty() ? nullptr : sid.data();
}

namespace {

// The owner of the object open at handle (with READ_CONTROL), as bytes;
// empty when it cannot be read or there is none.
std::vector<BYTE> OwnerOf(HANDLE object, SE_OBJECT_TYPE type) {
  std::vector<BYTE> owner;
  PSID sid = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(object, type, OWNER_SECURITY_INFORMATION, &sid, nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS) {
    return owner;
  }
  if (sid != nullptr && IsValidSid(sid)) {
    owner.assign(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
  }
  LocalFree(descriptor);
  return owner;
}

}  // namespace

bool OwnerTrusted(HANDLE object, SE_OBJECT_TYPE type, PSID user) {
  const std::vector<BYTE> owner = OwnerOf(object, type);
  return !owner.empty() && TrustedSid(const_cast<BYTE*>(owner.data()), user);
}

bool OwnerIsUser(HANDLE object, SE_OBJECT_TYPE type) {
  const std::vector<BYTE> owner = OwnerOf(object, type);
  return !owner.empty() && UserSid() != nullptr &&
         EqualSid(const_cast<BYTE*>(owner.data()), UserSid());
}

bool TrustedSid(PSID sid, PSID user) {
  return (user != nullptr && EqualSid(sid, user)) || IsWellKnown(sid, WinLocalSystemSid) ||
         IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsTrustedInstaller(sid);
}

namespace {

// Why another account may do what rights allow to the object, or none: an
// owner the user does not trust, a list that cannot be read or is not
// there, or an entry that grants one of the rights to another account.
Refusal DistrustRights(PSECURITY_DESCRIPTOR descriptor, PSID user, bool folder, DWORD rights) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (descriptor == nullptr || !GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) {
    return {RefusalCode::kUnjudged};
  }
  // An object without an owner is nobody's to vouch for.
  if (owner == nullptr) return {RefusalCode::kNoOwner};
  if (!TrustedSid(owner, user)) {
    return {folder ? RefusalCode::kForeignFolder : RefusalCode::kForeignOwner};
  }
  BOOL present = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)) {
    return {RefusalCode::kUnjudged};
  }
  // No list at all lets everyone do everything.
  if (!present || dacl == nullptr) {
    return {folder ? RefusalCode::kOthersWriteFolder : RefusalCode::kAnyoneWrites};
  }
  switch (OthersMay(dacl, user, rights)) {
    case Verdict::kUnjudged:
      return {RefusalCode::kUnjudged};
    case Verdict::kOtherMay:
      return {folder ? RefusalCode::kAclWritesFolder : RefusalCode::kAclWrites};
    case Verdict::kNoOther:
      break;
  }
  return {};
}

}  // namespace

Refusal DistrustDescriptor(PSECURITY_DESCRIPTOR descriptor, PSID user, bool folder) {
  return DistrustRights(descriptor, user, folder, folder ? kFolderWriting : kFileWriting);
}

bool OthersMayReplace(PSECURITY_DESCRIPTOR folder, PSECURITY_DESCRIPTOR parent, PSID user) {
  // Windows has no sticky bit: a folder is renamed away by whoever may
  // delete it, or delete what its parent holds; adding files does not.
  return DistrustRights(folder, user, true, DELETE | WRITE_DAC | WRITE_OWNER) ||
         (parent != nullptr &&
          DistrustRights(parent, user, true, FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER));
}

Refusal ForeignLinkOnTheWay(const std::string& path, PSID user) {
  // Every prefix of the path that is a reparse point (a symbolic link or a
  // junction) is judged by its own owner.
  for (std::size_t at = RootOf(path).size(); at <= path.size();) {
    std::size_t end = path.find_first_of("\\/", at);
    if (end == std::string::npos) end = path.size();
    const std::string prefix = path.substr(0, end);
    at = end + 1;
    const DWORD attributes = GetFileAttributesA(prefix.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    HANDLE link = CreateFileA(prefix.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (link == INVALID_HANDLE_VALUE) return {RefusalCode::kForeignLink};
    const bool trusted = OwnerTrusted(link, SE_FILE_OBJECT, user);
    CloseHandle(link);
    if (!trusted) return {RefusalCode::kForeignLink};
  }
  return {};
}

// The object's owner and access list; null when they cannot be read.
PSECURITY_DESCRIPTOR DescriptorOf(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return nullptr;
  }
  return descriptor;
}

Refusal DistrustObject(const std::string& path, PSID user, bool folder) {
  const PSECURITY_DESCRIPTOR descriptor = DescriptorOf(path);
  if (descriptor == nullptr) return {RefusalCode::kUnjudged};
  const Refusal why = DistrustDescriptor(descriptor, user, folder);
  LocalFree(descriptor);
  return why;
}

}  // namespace platform
