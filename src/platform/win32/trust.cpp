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

// Whether a deny entry for deny_sid surely covers the account allowed_sid:
// the same account, Everyone, or every signed-in account.
bool DenyCovers(PSID deny_sid, PSID allowed_sid) {
  if (EqualSid(deny_sid, allowed_sid) || IsWellKnown(deny_sid, WinWorldSid)) return true;
  return IsWellKnown(deny_sid, WinAuthenticatedUserSid) && !IsWellKnown(allowed_sid, WinWorldSid) &&
         !IsWellKnown(allowed_sid, WinAnonymousSid);
}

// Whether an account other than the trusted ones may do any of rights.
bool OthersMay(PACL dacl, PSID user, DWORD rights) {
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) {
      continue;
    }
    const auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
    const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    // CREATOR OWNER stands for whoever creates a child; on the object
    // itself it grants nothing.
    if (TrustedSid(sid, user) || IsWellKnown(sid, WinCreatorOwnerSid)) continue;
    DWORD granted = allowed->Mask & rights;
    // Windows reads the list in order: what a deny entry before this one
    // takes away, this one cannot give.
    for (DWORD j = 0; j < i && granted != 0; ++j) {
      ACE_HEADER* earlier = nullptr;
      if (!GetAce(dacl, j, reinterpret_cast<void**>(&earlier))) continue;
      if (earlier->AceType != ACCESS_DENIED_ACE_TYPE || (earlier->AceFlags & INHERIT_ONLY_ACE)) {
        continue;
      }
      const auto* denied = reinterpret_cast<ACCESS_DENIED_ACE*>(earlier);
      if (DenyCovers(const_cast<DWORD*>(&denied->SidStart), sid)) granted &= ~denied->Mask;
    }
    if (granted != 0) return true;
  }
  return false;
}

}  // namespace

std::vector<BYTE> RunningUserSid() {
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

bool TrustedSid(PSID sid, PSID user) {
  return (user != nullptr && EqualSid(sid, user)) || IsWellKnown(sid, WinLocalSystemSid) ||
         IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsTrustedInstaller(sid);
}

Refusal DistrustDescriptor(PSECURITY_DESCRIPTOR descriptor, PSID user, bool folder) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) {
    return {RefusalCode::kUnreadable, 13};  // EACCES: the list cannot be read
  }
  if (owner != nullptr && !TrustedSid(owner, user)) {
    return {folder ? RefusalCode::kForeignFolder : RefusalCode::kForeignOwner};
  }
  BOOL present = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted)) {
    return {RefusalCode::kUnreadable, 13};
  }
  // No list at all lets everyone do everything.
  if (!present || dacl == nullptr) {
    return {folder ? RefusalCode::kOthersWriteFolder : RefusalCode::kAnyoneWrites};
  }
  if (OthersMay(dacl, user, folder ? kFolderWriting : kFileWriting)) {
    return {folder ? RefusalCode::kAclWritesFolder : RefusalCode::kAclWrites};
  }
  return {};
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
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD error = GetSecurityInfo(link, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                        nullptr, nullptr, nullptr, &descriptor);
    CloseHandle(link);
    const bool trusted = error == ERROR_SUCCESS && owner != nullptr && TrustedSid(owner, user);
    if (descriptor != nullptr) LocalFree(descriptor);
    if (!trusted) return {RefusalCode::kForeignLink};
  }
  return {};
}

}  // namespace platform
