// How a profile file falls into lines, and what each line is. The profile
// functions, velmoran-check's look at the text as written and the check on
// another writer's copy all read lines through this, so a header or a key is
// the same thing to each of them.
#pragma once

#include <cstddef>
#include <string_view>

namespace ini {

enum class LineKind {
  kOther,       // blank, or a comment (";" first)
  kSection,     // "[" first and a "]" after it
  kOpenHeader,  // "[" first and no "]": no header, and no key either
  kText,        // anything else: a key, with or without "="
};

// One line of a file: content is what stands between its start and its line
// end; next is where the following line starts (after CR LF, LF or a lone
// CR). begin and end are content's place in the file.
struct ProfileLine {
  std::string_view content;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  LineKind kind = LineKind::kOther;
};

ProfileLine ClassifyLine(std::string_view text, std::size_t begin, std::size_t end,
                         std::size_t next);

// A header's name: what stands between the "[" and the last "]", outer
// blanks removed. Only for a kSection line.
std::string_view HeaderName(const ProfileLine& line);

// A kText line's name (before its "=", or the whole line) and its value
// (after the "=", outer blanks removed, quotes still on).
struct ProfileKey {
  std::string_view name;
  std::string_view value;
  bool has_value = true;  // false for a line without "="
};
ProfileKey KeyOfLine(const ProfileLine& line);

// Calls visit(line) for each line of text until it returns false.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size) {
    // One look at each character keeps a file of CR-only lines as quick as
    // any other.
    std::size_t end = pos;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    std::size_t next = end;
    if (end < size)
      next = (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') ? end + 2 : end + 1;
    if (!visit(ClassifyLine(text, pos, end, next))) return;
    pos = next;
  }
}

}  // namespace ini
