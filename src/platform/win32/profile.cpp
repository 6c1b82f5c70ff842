#include "platform/profile.h"

#include "platform/paths.h"

#include <windows.h>

#include <string>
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

// kernel32 rewrites a profile file where it lies, so a crash or a full disk
// midway tears it. Its writer works on a copy beside the file instead, and
// the copy then takes the file's place whole (keeping its attributes and
// security); if any step fails, the file stays as it was.
bool SystemWritePrivateProfileString(const char* section, const char* key, const char* value,
                                     const char* file) {
  if (section == nullptr || key == nullptr || value == nullptr || file == nullptr) return false;
  const DWORD attributes = GetFileAttributesA(file);
  // A first write has nothing to lose.
  if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
    return ::WritePrivateProfileStringA(section, key, value, file) != FALSE;
  }
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  std::string folder = FolderOf(file);
  if (folder.empty()) folder = ".";
  char copy[MAX_PATH + 1];
  if (GetTempFileNameA(folder.c_str(), "vel", 0, copy) == 0) return false;
  const bool ok = CopyFileA(file, copy, FALSE) != FALSE &&
                  ::WritePrivateProfileStringA(section, key, value, copy) != FALSE &&
                  ReplaceFileA(file, copy, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                               nullptr) != FALSE;
  if (!ok) DeleteFileA(copy);
  return ok;
}

}  // namespace platform
