/*
 * Reads and edits profile text held in memory. ForEachLine cuts the text at CR LF, LF or CR, and
 * Classify marks each line as a section header, a key line or other, with blank-trimmed names and
 * values. ProfileTextRead walks the lines to list sections, list a section's keys or copy one
 * value. ProfileTextSet walks them to find the old value's byte range or where a new line goes,
 * then splices the text around it.
 */
#include "platform/posix/profile_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only ASCII letters fold, so names compare without regard to case whatever the locale, and every
// other byte must match exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                             [](char x, char y) { return Fold(x) == Fold(y); });
}

enum class Kind { kOther, kSection, kKey };

// One line of the file. begin..end is its content, next is where the
// following line starts (after CR LF, LF or CR).
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed
  std::size_t value_at = 0;  // where a replaced value starts
};

// A line starting, after blanks, with ';' is a comment. One starting with '[' names a section up
// to its last ']', so "[a]b]" names "a]b". Otherwise the first '=' splits name from value, and a
// line with no '=' or an empty name counts as other.
Line Classify(std::string_view text, std::size_t begin, std::size_t end, std::size_t next) {
  Line line{begin, end, next, Kind::kOther, {}, {}, 0};
  std::string_view content = text.substr(begin, end - begin);
  std::string_view t = Trim(content);
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    std::size_t close = t.rfind(']');
    if (close == std::string_view::npos) return line;
    line.kind = Kind::kSection;
    line.name = Trim(t.substr(1, close - 1));
    return line;
  }
  std::size_t eq = content.find('=');
  if (eq == std::string_view::npos) return line;
  line.name = Trim(content.substr(0, eq));
  if (line.name.empty()) return line;
  line.kind = Kind::kKey;
  line.value = Trim(content.substr(eq + 1));
  // A new value takes the place of the old one and keeps the spacing after
  // "=", so a hand-aligned file stays aligned.
  std::size_t at = eq + 1;
  while (at < content.size() && IsBlank(content[at])) ++at;
  // For "k =  v" value_at points at 'v'; for "k = " it points just past '=', so a new value there
  // also replaces the blank.
  line.value_at = begin + (at == content.size() ? eq + 1 : at);
  return line;
}

// Calls visit(line) for each line until it returns false.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    std::size_t next;
    if (end == std::string_view::npos) {
      end = next = text.size();
    } else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      next = end + 2;
    } else {
      next = end + 1;
    }
    if (!visit(Classify(text, pos, end, next))) return;
    pos = next;
  }
}

// Copies a NUL-separated list the way the platform does: when it does not
// fit, the last name is cut and followed by two NULs.
std::uint32_t CopyList(const std::vector<std::string_view>& names, char* buffer,
                       std::uint32_t room) {
  // With too little room for two NULs nothing is listed, and room 1 still gets an empty string.
  if (room < 2) {
    if (room == 1) buffer[0] = '\0';
    return 0;
  }
  std::size_t used = 0;
  for (std::string_view name : names) {
    // With room 8 and names "ab" and "cdef": "ab" uses 3 bytes, "cdef" needs 8 > 7, so fit is 8 -
    // 2 - 3 = 3, the buffer holds "ab\0cde\0\0" and 6 is returned.
    if (used + name.size() + 1 > room - 1) {
      std::size_t fit = room - 2 - used;
      std::memcpy(buffer + used, name.data(), fit);
      used += fit;
      buffer[used] = '\0';
      buffer[used + 1] = '\0';
      return static_cast<std::uint32_t>(used);
    }
    std::memcpy(buffer + used, name.data(), name.size());
    used += name.size();
    buffer[used++] = '\0';
  }
  // The list ends in an extra NUL; an empty list is two NULs.
  buffer[used] = '\0';
  if (used == 0 && room > 1) buffer[1] = '\0';
  return static_cast<std::uint32_t>(used);
}

std::uint32_t CopyValue(std::string_view value, char* buffer, std::uint32_t room) {
  // A value longer than room - 1 is cut, and the copy always ends in NUL; ProfileTextRead turns
  // away room 0 before this.
  std::size_t n = std::min<std::size_t>(value.size(), room - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<std::uint32_t>(n);
}

// Only a matching pair of double or single quotes is removed, so a value opened by one kind and
// closed by the other stays as it is.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::string_view LineEndOf(std::string_view text) {
  std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\n";
  if (text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

}  // namespace

std::uint32_t ProfileTextRead(std::string_view text, const char* section, const char* key,
                              const char* default_value, char* buffer, std::uint32_t room) {
  if (buffer == nullptr || room == 0) return 0;
  std::vector<std::string_view> names;
  if (section == nullptr) {
    ForEachLine(text, [&](const Line& line) {
      if (line.kind == Kind::kSection) names.push_back(line.name);
      return true;
    });
    return CopyList(names, buffer, room);
  }
  // Only the first section of a name counts, and in it the first key.
  bool in_section = false;
  bool seen_section = false;
  bool found = false;
  std::string_view value;
  ForEachLine(text, [&](const Line& line) {
    if (line.kind == Kind::kSection) {
      if (seen_section) return false;
      in_section = SameName(line.name, section);
      seen_section = in_section;
    } else if (line.kind == Kind::kKey && in_section) {
      if (key == nullptr) {
        names.push_back(line.name);
      } else if (SameName(line.name, key)) {
        value = line.value;
        found = true;
        return false;
      }
    }
    return true;
  });
  if (key == nullptr) return CopyList(names, buffer, room);
  if (found) return CopyValue(Unquote(value), buffer, room);
  // Trailing spaces, not tabs, are cut from the default; a found value was already trimmed by
  // Classify.
  std::string_view fallback = default_value == nullptr ? "" : default_value;
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return CopyValue(fallback, buffer, room);
}

std::string ProfileTextSet(std::string_view text, std::string_view section,
                           std::string_view key, std::string_view value) {
  bool in_section = false;
  bool seen_section = false;
  // insert_at ends after the last key line of the matching section, or after its header when it
  // has none, so a new key joins the section's existing keys.
  std::size_t insert_at = std::string_view::npos;
  std::size_t replace_from = std::string_view::npos;
  std::size_t replace_to = 0;
  ForEachLine(text, [&](const Line& line) {
    if (line.kind == Kind::kSection) {
      if (seen_section) return false;
      in_section = SameName(line.name, section);
      seen_section = in_section;
      if (in_section) insert_at = line.next;
    } else if (line.kind == Kind::kKey && in_section) {
      if (SameName(line.name, key)) {
        replace_from = line.value_at;
        replace_to = line.end;
        return false;
      }
      insert_at = line.next;
    }
    return true;
  });

  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  // Everything before value_at and from the line's end on is kept, so the key's spacing, its line
  // ending and the rest of the file are unchanged.
  if (replace_from != std::string_view::npos) {
    out.append(text.substr(0, replace_from)).append(value).append(text.substr(replace_to));
    return out;
  }
  const std::string_view eol = LineEndOf(text);
  if (insert_at == std::string_view::npos) insert_at = text.size();
  out.append(text.substr(0, insert_at));
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append(eol);
  // Setting b to 2 in section s of "[s]\na=1\n" gives "[s]\na=1\nb=2\n"; on empty text the header
  // is added too, giving "[s]\nb=2\n".
  if (!seen_section) out.append("[").append(section).append("]").append(eol);
  out.append(key).append("=").append(value).append(eol);
  out.append(text.substr(insert_at));
  return out;
}

}  // namespace platform
