#include "platform/paths.h"

#include <unistd.h>

#include <vector>

namespace platform {

const char kPathSeparator = '/';
const char kExecutableExtension[] = "";

bool IsPathSeparator(char c) { return c == '/'; }

std::string OwnFileName(const std::string& /*own_section*/, const std::string& executable) {
  return FileNameOf(executable);
}

std::string SystemExecutablePath() {
  std::vector<char> room(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", room.data(), room.size());
    if (n < 0) return "";
    if (static_cast<std::size_t>(n) < room.size()) return std::string(room.data(), n);
    room.resize(room.size() * 2);
  }
}

}  // namespace platform
