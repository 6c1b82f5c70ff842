#include "text/profile_layout.h"

#include <string>
#include <vector>

#include "text/ascii.h"

namespace ini {
namespace {

using ascii::TrimBlanks;

// The text's lines in a writer's own layout: trimmed, blank ones left out,
// and a key's name and value each trimmed around "=".
std::vector<std::string> LaidOutLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    if (line[0] == ';' || line[0] == '[' || equals == std::string_view::npos) {
      lines.emplace_back(line);
    } else {
      lines.push_back(std::string(TrimBlanks(line.substr(0, equals))) + "=" +
                      std::string(TrimBlanks(line.substr(equals + 1))));
    }
  }
  return lines;
}

bool EndsInLineEnd(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  return trimmed.empty() || trimmed.back() == '\n' || trimmed.back() == '\r';
}

}  // namespace

bool SameProfileText(std::string_view expected, std::string_view written) {
  if (EndsInLineEnd(expected) && !EndsInLineEnd(written)) return false;
  return LaidOutLines(expected) == LaidOutLines(written);
}

}  // namespace ini
