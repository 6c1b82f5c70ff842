/*
 * Classifies one line of a profile file and takes a header's name, or a key's name and value, out
 * of it, all as views into the line's content.
 */
#include "text/profile_lines.h"

#include "text/ascii.h"

namespace ini {

using ascii::IsBlank;
using ascii::TrimBlanks;

ProfileLine ClassifyLine(std::string_view text, std::size_t begin, std::size_t end,
                         std::size_t next) {
  ProfileLine line{text.substr(begin, end - begin), begin, end, next, LineKind::kOther};
  std::size_t first = 0;
  while (first < line.content.size() && IsBlank(line.content[first])) ++first;
  if (first == line.content.size() || line.content[first] == ';') return line;
  if (line.content[first] == '[') {
    // The "]" may stand anywhere after the "[", so "[a] b" is still a section.
    const bool closed = line.content.find(']', first) != std::string_view::npos;
    line.kind = closed ? LineKind::kSection : LineKind::kOpenHeader;
    return line;
  }
  line.kind = LineKind::kText;
  return line;
}

std::string_view HeaderName(const ProfileLine& line) {
  const std::string_view t = TrimBlanks(line.content);
  // For "[a]", rfind gives 2, so the name is the one character after the "[": "a".
  return TrimBlanks(t.substr(1, t.rfind(']') - 1));
}

ProfileKey KeyOfLine(const ProfileLine& line) {
  const std::size_t eq = line.content.find('=');
  if (eq == std::string_view::npos) return ProfileKey{TrimBlanks(line.content), {}, false};
  return ProfileKey{TrimBlanks(line.content.substr(0, eq)), TrimBlanks(line.content.substr(eq + 1)),
                 true};
}

}  // namespace ini
