// Windows decides who may write a file by its access control list. velmoran
// itself runs what kernel32 reads, as any program would; velmoran-check
// reads the lists of the settings file and its folder and names every
// account besides the user, the administrators and the system that an
// entry allows to write, replace or re-permit them.
#include "platform/access.h"

#include <windows.h>

#include <aclapi.h>

#include <string>
#include <vector>

#include "platform/paths.h"

namespace platform {
namespace {

constexpr DWORD kWriting = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE |
                           WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

std::vector<BYTE> UserSid() {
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

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
  BYTE room[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof room;
  return CreateWellKnownSid(type, nullptr, room, &size) && EqualSid(sid, room);
}

std::string AccountName(PSID sid) {
  char name[256];
  char domain[256];
  DWORD name_size = sizeof name;
  DWORD domain_size = sizeof domain;
  SID_NAME_USE use;
  if (!LookupAccountSidA(nullptr, sid, name, &name_size, domain, &domain_size, &use)) {
    return "an unnamed account";
  }
  return domain_size > 0 ? std::string(domain) + "\\" + name : std::string(name);
}

// The accounts besides the trusted ones that the object's list lets write.
std::string Writers(const std::string& path) {
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return "";
  }
  std::string writers;
  if (dacl == nullptr) writers = "everyone";
  std::vector<BYTE> user = UserSid();
  for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
    auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
    const PSID sid = &ace->SidStart;
    if ((ace->Mask & kWriting) == 0) continue;
    if ((!user.empty() && EqualSid(sid, user.data())) || IsWellKnown(sid, WinLocalSystemSid) ||
        IsWellKnown(sid, WinBuiltinAdministratorsSid)) {
      continue;
    }
    writers += (writers.empty() ? "" : ", ") + AccountName(sid);
  }
  LocalFree(descriptor);
  return writers;
}

}  // namespace

std::string OthersMayWrite(const std::string& path) {
  const std::string file = Writers(path);
  if (!file.empty()) return file + " may write it";
  const std::string folder = FolderOf(path);
  const std::string in_folder = folder.empty() ? "" : Writers(folder);
  if (!in_folder.empty()) return in_folder + " may write its folder";
  return "";
}

}  // namespace platform
