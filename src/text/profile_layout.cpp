#include "text/profile_layout.h"

#include <string>
#include <vector>

#include "text/ascii.h"

namespace ini {
namespace {

using ascii::TrimBlanks;

// The text as 8-bit lines: a UTF-16 file's NUL bytes and its mark dropped,
// since both sides are compared alike.
std::string Plain(std::string_view text) {
  const bool utf16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                          (text[0] == '\xFE' && text[1] == '\xFF'));
  if (!utf16) return std::string(text);
  std::string plain;
  for (char c : text.substr(2)) {
    if (c != '\0') plain += c;
  }
  return plain;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool IsKeyLine(std::string_view line, std::string_view key) {
  const std::size_t equals = line.find('=');
  const std::string_view name = TrimBlanks(line.substr(0, equals));
  return line[0] != ';' && line[0] != '[' && ascii::EqualFolded(name, key);
}

bool IsKeyLineWith(std::string_view line, std::string_view key, std::string_view value) {
  const std::size_t equals = line.find('=');
  return equals != std::string_view::npos && IsKeyLine(line, key) &&
         TrimBlanks(line.substr(equals + 1)) == value;
}

bool IsHeader(std::string_view line, std::string_view section) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
         ascii::EqualFolded(TrimBlanks(line.substr(1, line.size() - 2)), section);
}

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
  const std::vector<std::string_view> before = Lines(before_text);
  const std::vector<std::string_view> after = Lines(after_text);
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  value = TrimBlanks(value);
  std::size_t i = 0;
  std::size_t j = 0;
  int changed = 0;  // lines of the key's own, or a new header: two at most
  while (i < before.size() || j < after.size()) {
    if (i < before.size() && j < after.size() && before[i] == after[j]) {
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
