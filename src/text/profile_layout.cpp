/*
 * Checks a written copy of a settings file against the original it came from, line by line. Plain
 * flattens both texts and Lines splits them into trimmed, non-empty lines. WrittenAsAsked then
 * walks the two lists together, letting only the key's lines and the section's header differ.
 */
#include "text/profile_layout.h"

#include <string>
#include <vector>

#include "text/ascii.h"
#include "text/profile_lines.h"

namespace ini {
namespace {

using ascii::TrimBlanks;

// The text as 8-bit lines: a UTF-16 file's NUL bytes and its mark dropped,
// since both sides are compared alike.
std::string Plain(std::string_view text) {
  // Only a leading mark selects the UTF-16 path; text without one is returned as it stands.
  const bool utf16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                          (text[0] == '\xFE' && text[1] == '\xFF'));
  if (!utf16) return std::string(text);
  std::string plain;
  for (char c : text.substr(2)) {
    if (c != '\0') plain += c;
  }
  return plain;
}

// The lines with content, each as the shared reader classed it.
std::vector<ProfileLine> Lines(std::string_view text) {
  std::vector<ProfileLine> lines;
  ForEachLine(text, [&](ProfileLine line) {
    line.content = TrimBlanks(line.content);
    if (!line.content.empty()) lines.push_back(line);
    return true;
  });
  return lines;
}

bool IsKeyLine(const ProfileLine& line, std::string_view key) {
  return line.kind == LineKind::kText && ascii::EqualFolded(KeyOfLine(line).name, key);
}

// The value must match byte for byte, quotes included; only the name ignores letter case. A key
// line without "=" never matches, because has_value is false.
bool IsKeyLineWith(const ProfileLine& line, std::string_view key, std::string_view value) {
  const ProfileKey found = line.kind == LineKind::kText ? KeyOfLine(line) : ProfileKey{};
  return found.has_value && ascii::EqualFolded(found.name, key) && found.value == value;
}

bool IsHeader(const ProfileLine& line, std::string_view section) {
  return line.kind == LineKind::kSection && ascii::EqualFolded(HeaderName(line), section);
}

// Trailing NULs are dropped too, so a UTF-16 file's LF followed by its zero byte still counts.
// Empty text counts as ending in a line end.
bool EndsInLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\0' || ascii::IsBlank(text.back()))) {
    text.remove_suffix(1);
  }
  return text.empty() || text.back() == '\n' || text.back() == '\r';
}

}  // namespace

bool WrittenAsAsked(std::string_view original, std::string_view written, std::string_view section,
                    std::string_view key, std::string_view value) {
  if (EndsInLineEnd(original) && !EndsInLineEnd(written)) return false;
  const std::string before_text = Plain(original);
  const std::string after_text = Plain(written);
  const std::vector<ProfileLine> before = Lines(before_text);
  const std::vector<ProfileLine> after = Lines(after_text);
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  value = TrimBlanks(value);
  std::size_t i = 0;
  std::size_t j = 0;
  int changed = 0;  // lines of the key's own, or a new header: two at most
  // Example: original "[s]", "k=1" and written "[s]", "k=2" with value 2. The headers match, "k=2"
  // counts as changed, "k=1" is skipped as the old key line, and the result is true.
  while (i < before.size() || j < after.size()) {
    if (i < before.size() && j < after.size() && before[i].content == after[j].content) {
      ++i, ++j;
    } else if (j < after.size() &&
               (IsKeyLineWith(after[j], key, value) || IsHeader(after[j], section))) {
      ++j, ++changed;
    } else if (i < before.size() && IsKeyLine(before[i], key)) {
      ++i;
    } else {
      return false;
    }
  }
  return changed <= 2;
}

}  // namespace ini
