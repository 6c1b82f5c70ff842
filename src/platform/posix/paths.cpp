/*
 * Answers path questions for POSIX: '/' is the only separator, programs have no extension, and a
 * relative path is made absolute against the working folder.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include <vector>

namespace platform {

const char kPathSeparator = '/';
const char kExecutableExtension[] = "";

const std::uint32_t kLongestPath = PATH_MAX;

bool IsPathSeparator(char c) { return c == '/'; }

std::string OwnFileName(const std::string& /*own_section*/, const std::string& executable) {
  return FileNameOf(executable);
}

std::string AbsolutePath(const std::string& path) {
  if (!RootOf(path).empty()) return path;
  std::vector<char> room(4096);
  while (getcwd(room.data(), room.size()) == nullptr) {
    if (errno != ERANGE) return path;
    room.resize(room.size() * 2);
  }
  return JoinPath(room.data(), path);
}

std::string AskExecutablePath() {
  std::vector<char> room(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", room.data(), room.size());
    if (n < 0) return "";
    // A result that fills the whole room may have been cut short, since readlink adds no NUL; only
    // a shorter one is known whole.
    if (static_cast<std::size_t>(n) < room.size()) return std::string(room.data(), n);
    room.resize(room.size() * 2);
  }
}

}  // namespace platform
