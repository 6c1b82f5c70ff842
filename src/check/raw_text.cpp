/*
 * Reads the settings file as written into a decoded, indexed text, so a value can be seen with its
 * quotes kept, and walks that text line by line to warn of headers that have no closing bracket.
 */
#include "check/raw_text.h"

#include "platform/files.h"
#include "text/ascii.h"
#include "text/profile_lines.h"
#include "text/profile_encoding.h"

// Null when the file cannot be read; the bytes are decoded in place, then moved into the index.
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
  // Key names match with ASCII case folded; a missing section or key gives "", the same as a blank
  // value.
  for (const ini::ProfileKey& k : raw.sections[found->second].keys) {
    if (ascii::EqualFolded(k.name, key)) return std::string(k.value);
  }
  return "";
}

std::vector<Warning> UnclosedHeaders(const std::string& text) {
  std::vector<Warning> found;
  // above is the last real header, the section an unclosed header's keys fall into; number counts
  // the lines from 1.
  std::string above = "the start of the file";
  std::size_t number = 0;
  ini::ForEachLine(text, [&](const ini::ProfileLine& line) {
    ++number;
    if (line.kind == ini::LineKind::kSection) {
      above = "[" + std::string(ini::HeaderName(line)) + "]";
    } else if (line.kind == ini::LineKind::kOpenHeader) {
      const std::string written(ascii::TrimBlanks(line.content));
      found.push_back({"line " + std::to_string(number),
                       "\"" + written +
                           "\" has no closing ], so it is no section header: the keys under it "
                           "belong to " +
                           above,
                       written + " -> " + written + "]"});
    }
    return true;
  });
  return found;
}
