/*
 * Supplies the Windows path conventions and makes full paths of a given path or of the running
 * program's own file, growing the buffer until the system's answer fits.
 */
#include "platform/paths.h"

#include <windows.h>

#include <vector>

namespace platform {

const char kPathSeparator = '\\';
const char kExecutableExtension[] = ".exe";

const std::uint32_t kLongestPath = 32767;

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

std::string OwnFileName(const std::string& own_section, const std::string& /*executable*/) {
  return own_section + kExecutableExtension;
}

std::string AbsolutePath(const std::string& path) {
  std::vector<char> room(MAX_PATH);
  for (;;) {
    const DWORD n =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(room.size()), room.data(), nullptr);
    if (n == 0) return path;
    // A result below the buffer size is the length written; otherwise it is the size needed, NUL
    // included, which the next round allocates.
    if (n < room.size()) return std::string(room.data(), n);
    room.resize(n + 1);
  }
}

std::string AskExecutablePath() {
  std::vector<char> room(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, room.data(), static_cast<DWORD>(room.size()));
    if (n == 0) return "";
    if (n < room.size()) return std::string(room.data(), n);
    // A name cut short comes back as the whole buffer's length, so the buffer doubles, 260 then
    // 520, until the name fits with room to spare.
    room.resize(room.size() * 2);
  }
}

}  // namespace platform
