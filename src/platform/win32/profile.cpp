#include "platform/profile.h"

#include <windows.h>

namespace platform {

std::uint32_t SystemGetPrivateProfileString(const char* section, const char* key,
                                            const char* default_value, char* buffer,
                                            std::uint32_t room, const char* file) {
  return ::GetPrivateProfileStringA(section, key, default_value, buffer, room, file);
}

bool SystemWritePrivateProfileString(const char* section, const char* key, const char* value,
                                     const char* file) {
  return ::WritePrivateProfileStringA(section, key, value, file) != FALSE;
}

}  // namespace platform
