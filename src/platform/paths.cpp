// Path rules shared by both platforms; what differs (the separators) comes
// from the platform's own paths.cpp.
#include "platform/paths.h"

namespace platform {

std::string FileNameOf(const std::string& path) {
  std::size_t at = path.size();
  while (at > 0 && !IsPathSeparator(path[at - 1])) --at;
  return path.substr(at);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || IsPathSeparator(folder.back())) return folder + name;
  return folder + kPathSeparator + name;
}

std::string RootOf(const std::string& path) {
  if (!path.empty() && IsPathSeparator(path[0])) return path.substr(0, 1);
  if (path.size() >= 3 && path[1] == ':' && IsPathSeparator(path[2])) return path.substr(0, 3);
  return "";
}

std::string FolderOf(const std::string& path) {
  std::string folder = path.substr(0, path.size() - FileNameOf(path).size());
  // In "/a/b", the name "b" is cut, leaving "/a/", which then loses its trailing "/". In "/b",
  // what remains is "/", the root itself, which is kept.
  if (!folder.empty() && folder != RootOf(folder)) folder.pop_back();
  return folder;
}

std::string SystemExecutablePath() {
  // The static is initialized once, on the first call. Every later call returns a copy without
  // asking the system again.
  static const std::string path = AskExecutablePath();
  return path;
}

}  // namespace platform
