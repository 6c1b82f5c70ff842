#include "platform/profile.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace platform {

std::uint32_t SystemGetPrivateProfileString(const char* section, const char* key,
                                            const char* default_value, char* buffer,
                                            std::uint32_t room, const char* file) {
  return ::GetPrivateProfileStringA(section, key, default_value, buffer, room, file);
}

bool SystemProfileNameListed(const char* section, const char* name, std::uint32_t room,
                             const char* file) {
  if (name == nullptr || room < 2) return false;
  std::vector<char> list(room);
  const DWORD n = ::GetPrivateProfileStringA(section, section != nullptr ? nullptr : "", "",
                                             list.data(), room, file);
  // A whole name stands between two NULs, or first, before one. A name cut
  // short at the end of a full list has no NUL after it.
  const std::string_view names(list.data(), n);
  const std::string inner = std::string(1, '\0') + name + '\0';
  return names.find(inner) != std::string_view::npos ||
         names.compare(0, inner.size() - 1, std::string_view(inner).substr(1)) == 0;
}

// kernel32 keeps its own copy of profile files and checks them itself.
ProfileOperation::ProfileOperation() = default;
ProfileOperation::~ProfileOperation() = default;

bool SystemWritePrivateProfileString(const char* section, const char* key, const char* value,
                                     const char* file) {
  return ::WritePrivateProfileStringA(section, key, value, file) != FALSE;
}

}  // namespace platform
