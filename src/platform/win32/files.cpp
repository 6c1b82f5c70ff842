#include "platform/files.h"

#include <windows.h>

namespace platform {

const char kLineEnd[] = "\r\n";

bool OrdinaryFileExists(const std::string& name) {
  if (name.empty()) return false;
  const DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  WIN32_FIND_DATAA found;
  // A drive that is not ready or a name that is no path simply finds nothing.
  HANDLE search = FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ordinary = false;
  do {
    ordinary = (found.dwFileAttributes & kNotOrdinary) == 0;
  } while (!ordinary && FindNextFileA(search, &found));
  FindClose(search);
  return ordinary;
}

void AppendToFile(const std::string& path, const std::string& bytes) {
  // Append-only access puts each write at the end, whole, even when two
  // programs share the log.
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace platform
