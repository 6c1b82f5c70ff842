#include "settings/text.h"

#include "platform/paths.h"

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string FileNameOf(const std::string& path) {
  std::size_t at = path.size();
  while (at > 0 && !platform::IsPathSeparator(path[at - 1])) --at;
  return path.substr(at);
}

std::string FolderOf(const std::string& path) {
  std::string folder = path.substr(0, path.size() - FileNameOf(path).size());
  const bool root = folder.size() == 1 || (folder.size() == 3 && folder[1] == ':');
  if (!folder.empty() && !root) folder.pop_back();
  return folder;
}
