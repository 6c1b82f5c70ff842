// The claim is a named mutex in the session's namespace, named after the
// settings path in any letter case (as Windows names files); Windows frees
// it when the process ends, however it ends. Another account with a process
// in the same session could create that name first: a mutex of that name
// counts as held by this user's velmoran only when its owner is this user,
// and past a name another account holds, the claim takes the next one in a
// short fixed row, which all of the user's velmorans walk in the same order.
// The mutex is made with an access list for the user and SYSTEM alone.
#include "platform/instance.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/trust.h"
#include "text/ascii.h"

namespace platform {
namespace {

HANDLE held = nullptr;
std::string held_name;

// Whether the mutex is the user's own.
bool OwnedByUser(HANDLE mutex, PSID user) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const bool ours = owner != nullptr && TrustedSid(owner, user);
  LocalFree(descriptor);
  return ours;
}

// The user's own, with full access for the user and SYSTEM alone.
PSECURITY_DESCRIPTOR UserOnly(PSID user) {
  char* text = nullptr;
  if (user == nullptr || !ConvertSidToStringSidA(user, &text)) return nullptr;
  // The user owns it, as no other account can make it do.
  const std::string sddl = std::string("O:") + text + "D:P(A;;GA;;;" + text + ")(A;;GA;;;SY)";
  LocalFree(text);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                       nullptr);
  return descriptor;
}

}  // namespace

Claim ClaimSettingsFile(const std::string& settings_path) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(settings_path.c_str(), sizeof full, full, nullptr);
  std::string path = n > 0 && n < sizeof full ? std::string(full, n) : settings_path;
  const std::uint64_t h =
      ascii::Fnv1a(path, [](char c) { return c == '/' ? '\\' : ascii::ToUpper(c); });
  char base[64];
  wsprintfA(base, "Local\\velmoran-%08lx%08lx", static_cast<unsigned long>(h >> 32),
            static_cast<unsigned long>(h & 0xFFFFFFFFu));
  const std::vector<BYTE> sid = RunningUserSid();
  const PSID user = sid.empty() ? nullptr : const_cast<BYTE*>(sid.data());
  const PSECURITY_DESCRIPTOR descriptor = UserOnly(user);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  Claim claim{true, "other accounts hold every claim name"};
  for (int k = 0; k < 64; ++k) {
    const std::string name = k == 0 ? base : std::string(base) + "-" + std::to_string(k);
    if (name == held_name) {
      claim = {true, ""};
      break;
    }
    HANDLE mutex = CreateMutexA(descriptor != nullptr ? &attributes : nullptr, FALSE, name.c_str());
    // A name another account made and closed to us.
    if (mutex == nullptr && GetLastError() == ERROR_ACCESS_DENIED) continue;
    if (mutex == nullptr) {
      claim = {true, "no mutex"};
      break;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      const bool ours = OwnedByUser(mutex, user);
      CloseHandle(mutex);
      if (!ours) continue;
      claim = {false, ""};
      break;
    }
    if (held != nullptr) CloseHandle(held);
    held = mutex;
    held_name = name;
    claim = {true, ""};
    break;
  }
  if (descriptor != nullptr) LocalFree(descriptor);
  return claim;
}

}  // namespace platform
