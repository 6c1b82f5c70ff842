// Profile (INI) file access. On Windows these are kernel32's own functions;
// elsewhere they are our reader and writer with the same behaviour.
#pragma once

#include <cstdint>
#include <string>

#include "platform/refusal.h"
#include "platform/seams.h"

namespace platform {

// With a section and a key: copies the key's value (outer blanks and one pair
// of enclosing quotes removed, cut to room - 1 characters) or else the
// default. With a null key: the section's key names; with a null section: all
// section names; each name ends in a NUL and the list in a further NUL.
// Returns the number of characters copied, without the final NUL.
std::uint32_t SystemGetPrivateProfileStringA(const char* section, const char* key,
                                             const char* default_value, char* buffer,
                                             std::uint32_t room, const char* file);

// Sets the key in the section, creating file, section and key as needed.
bool SystemWritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                      const char* file);

// Whether name is whole in the list that GetPrivateProfileStringA gives into
// a room of that size: with a null section the section names, otherwise the
// section's key names. Letter case counts; a name cut by the room is not in
// the list.
bool SystemProfileNameListed(const char* section, const char* name, std::uint32_t room,
                             const char* file);

// Why velmoran must not use the settings file: it cannot be read, it is too
// large, or (on POSIX systems) someone other than the user could have
// written it. None when it may, or when there is no such file yet. The
// profile functions treat a refused file as one they cannot read.
Refusal SystemProfileFileRefusal(const char* file);

inline Refusal ProfileFileRefusal(const std::string& file) {
  return seams.Profile.ProfileFileRefusal(file.c_str());
}

inline std::uint32_t GetPrivateProfileStringA(const char* section, const char* key,
                                              const char* default_value, char* buffer,
                                              std::uint32_t room, const char* file) {
  return seams.Profile.GetPrivateProfileStringA(section, key, default_value, buffer, room, file);
}

inline bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                       const char* file) {
  return seams.Profile.WritePrivateProfileStringA(section, key, value, file);
}

inline bool ProfileNameListed(const char* section, const char* name, std::uint32_t room,
                              const char* file) {
  return seams.Profile.ProfileNameListed(section, name, room, file);
}

// Removes the temporary files a killed writer left beside the settings
// file: names only this writer makes, untouched for some seconds.
void RemoveStaleTempFiles(const std::string& settings_path);

// One settings operation looks at each file once: all its profile calls and
// file tests see a file as it was at the first look, and cost one check of
// the file between them. Open one around each operation; they nest.
class ProfileOperation {
 public:
  ProfileOperation();
  ~ProfileOperation();
  ProfileOperation(const ProfileOperation&) = delete;
  ProfileOperation& operator=(const ProfileOperation&) = delete;
};

}  // namespace platform
