// The claim is a named mutex in the session's namespace, named after the
// settings path in any letter case (as Windows names files); Windows frees
// it when the process ends, however it ends.
#include "platform/instance.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "text/ascii.h"

namespace platform {

Claim ClaimSettingsFile(const std::string& settings_path) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(settings_path.c_str(), sizeof full, full, nullptr);
  std::string path = n > 0 && n < sizeof full ? std::string(full, n) : settings_path;
  const std::uint64_t h =
      ascii::Fnv1a(path, [](char c) { return c == '/' ? '\\' : ascii::ToUpper(c); });
  char name[64];
  wsprintfA(name, "Local\\velmoran-%08lx%08lx", static_cast<unsigned long>(h >> 32),
            static_cast<unsigned long>(h & 0xFFFFFFFFu));
  // The handle stays open while the claim holds: that is the claim. Names
  // in the Local namespace are the session's own; no other account sees them.
  static HANDLE held = nullptr;
  static std::string held_name;
  if (held_name == name) return {true, ""};
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
  if (mutex == nullptr) return {true, "no mutex"};
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return {false, ""};
  }
  if (held != nullptr) CloseHandle(held);
  held = mutex;
  held_name = name;
  return {true, ""};
}

}  // namespace platform
