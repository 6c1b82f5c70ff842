#include "check/raw_text.h"

#include "platform/files.h"
#include "text/ascii.h"
#include "text/profile_encoding.h"

std::unique_ptr<const ini::ProfileIndex> ReadRawSettings(const std::string& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, 16u << 20, bytes)) return nullptr;
  ini::DecodeText(bytes);
  return std::make_unique<const ini::ProfileIndex>(std::move(bytes));
}

std::string RawValue(const ini::ProfileIndex& raw, const std::string& section,
                     const std::string& key) {
  const auto found = raw.by_name.find(section);
  if (found == raw.by_name.end()) return "";
  for (const ini::ProfileKey& k : raw.sections[found->second].keys) {
    if (ascii::EqualFolded(k.name, key)) return std::string(k.value);
  }
  return "";
}

std::vector<Warning> UnclosedHeaders(const std::string& text) {
  std::vector<Warning> found;
  std::string above = "the start of the file";
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    ++number;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '[') {
      const std::size_t close = line.find(']', first);
      if (close != std::string::npos) {
        above = "[" + line.substr(first + 1, close - first - 1) + "]";
      } else {
        found.push_back({"line " + std::to_string(number),
                         "\"" + line.substr(first) +
                             "\" has no closing ], so it is no section "
                             "header: the keys under it belong to " +
                             above,
                         line.substr(first) + " -> " + line.substr(first) + "]"});
      }
    }
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return found;
}
