#include "text/profile_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/ascii.h"
#include "text/profile_lines.h"

namespace ini {
namespace {

using ascii::IsBlank;
using ascii::TrimBlanks;

bool SameName(std::string_view a, std::string_view b) { return ascii::EqualFolded(a, b); }

using Line = ProfileLine;

// Names and values are worked out only for the lines that need them: most
// lines of a long file belong to sections nobody asked about. A key without
// "=" has no value; it is found by name (and then gives the default, hiding
// any later key of that name), but it is left out of the list of key names,
// as the platform does. Any other line gives a key without a name.
ProfileKey KeyOf(const Line& line) {
  return line.kind == LineKind::kText ? KeyOfLine(line) : ProfileKey{};
}

// Where a new value goes: it takes the place of the old one and keeps the
// spacing after "=", so a hand-aligned file stays aligned.
std::size_t ValueStart(const Line& line) {
  const std::size_t eq = line.content.find('=');
  std::size_t at = eq + 1;
  while (at < line.content.size() && IsBlank(line.content[at])) ++at;
  return line.begin + (at == line.content.size() ? eq + 1 : at);
}

// Copies a NUL-separated list the way the platform does: when it does not
// fit, the last name is cut and followed by two NULs.
std::uint32_t CopyList(const std::vector<std::string_view>& names, char* buffer,
                       std::uint32_t room) {
  if (room < 2) {
    if (room == 1) buffer[0] = '\0';
    return 0;
  }
  std::size_t used = 0;
  for (std::string_view name : names) {
    // A name that would take the last place is cut as well: the list then
    // ends at room - 2 with two NULs.
    if (used + name.size() + 1 >= room - 1) {
      if (used < room - 2) std::memcpy(buffer + used, name.data(), room - 2 - used);
      buffer[room - 2] = '\0';
      buffer[room - 1] = '\0';
      return room - 2;
    }
    std::memcpy(buffer + used, name.data(), name.size());
    used += name.size();
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  if (used == 0 && room > 1) buffer[1] = '\0';
  return static_cast<std::uint32_t>(used);
}

std::uint32_t CopyValue(std::string_view value, char* buffer, std::uint32_t room) {
  std::size_t n = std::min<std::size_t>(value.size(), room - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<std::uint32_t>(n);
}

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

std::size_t FoldedHash::operator()(std::string_view name) const noexcept {
  return static_cast<std::size_t>(ascii::Fnv1a(name, ascii::ToLower));
}

bool FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return SameName(a, b);
}

ProfileIndex::ProfileIndex(std::string file_text) : text(std::move(file_text)) {
  std::uint64_t list_used = 0;
  ProfileSection* current = nullptr;
  ForEachLine(text, [&](const Line& line) {
    if (line.kind == LineKind::kSection) {
      const std::string_view name = HeaderName(line);
      list_used += name.size() + 1;
      const auto number = static_cast<std::uint32_t>(sections.size());
      sections.push_back(ProfileSection{name, {}, list_used});
      // Only the first section of a name is read, so its keys are the
      // only ones worth keeping.
      const bool first = by_name.emplace(name, number).second;
      by_exact_name.emplace(name, number);
      current = first ? &sections.back() : nullptr;
    } else if (current != nullptr) {
      if (const ProfileKey key = KeyOf(line); !key.name.empty()) current->keys.push_back(key);
    }
    return true;
  });
}

namespace {

// A section asked for with a key is found with its outer blanks trimmed; the
// list of its keys only by its exact name, as the platform does.
const ProfileSection* FindSection(const ProfileIndex& index, std::string_view name) {
  const auto found = index.by_name.find(name);
  return found == index.by_name.end() ? nullptr : &index.sections[found->second];
}

// Whether a name that ends the list at list_end fits a room of that size
// whole, by CopyList's rule.
bool FitsList(std::uint64_t list_end, std::uint32_t room) {
  return room >= 2 && list_end < room - 1;
}

}  // namespace

std::uint32_t ProfileIndexRead(const ProfileIndex& index, const char* section, const char* key,
                               const char* default_value, char* buffer, std::uint32_t room) {
  if (buffer == nullptr || room == 0) return 0;
  std::vector<std::string_view> names;
  if (section == nullptr) {
    names.reserve(index.sections.size());
    for (const ProfileSection& s : index.sections) names.push_back(s.name);
    return CopyList(names, buffer, room);
  }
  const ProfileSection* found = FindSection(index, key == nullptr ? section : TrimBlanks(section));
  if (key == nullptr && found != nullptr) {
    for (const ProfileKey& k : found->keys) {
      if (k.has_value) names.push_back(k.name);
    }
    if (!names.empty()) return CopyList(names, buffer, room);
  }
  // A key that is not there, and a section without keys, give the default,
  // as the platform does.
  if (found != nullptr && key != nullptr) {
    const std::string_view wanted = TrimBlanks(key);
    for (const ProfileKey& k : found->keys) {
      if (!SameName(k.name, wanted)) continue;
      if (k.has_value) return CopyValue(Unquote(k.value), buffer, room);
      break;
    }
  }
  std::string_view fallback = default_value == nullptr ? "" : default_value;
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return CopyValue(fallback, buffer, room);
}

bool ProfileIndexListed(const ProfileIndex& index, const char* section, std::string_view name,
                        std::uint32_t room) {
  if (section == nullptr) {
    const auto found = index.by_exact_name.find(name);
    return found != index.by_exact_name.end() &&
           FitsList(index.sections[found->second].list_end, room);
  }
  const ProfileSection* found = FindSection(index, section);
  if (found == nullptr) return false;
  std::uint64_t used = 0;
  for (const ProfileKey& k : found->keys) {
    if (!k.has_value) continue;
    used += k.name.size() + 1;
    if (!FitsList(used, room)) return false;
    if (k.name == name) return true;
  }
  return false;
}

std::uint32_t ProfileTextRead(std::string_view text, const char* section, const char* key,
                              const char* default_value, char* buffer, std::uint32_t room) {
  const ProfileIndex index{std::string(text)};
  return ProfileIndexRead(index, section, key, default_value, buffer, room);
}

std::string ProfileTextSet(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  bool in_section = false;
  bool seen_section = false;
  std::size_t insert_at = std::string_view::npos;
  std::size_t replace_from = std::string_view::npos;
  std::size_t replace_to = 0;
  bool assign = false;
  ForEachLine(text, [&](const Line& line) {
    if (line.kind == LineKind::kSection) {
      if (seen_section) return false;
      in_section = SameName(HeaderName(line), section);
      seen_section = in_section;
      if (in_section) insert_at = line.next;
    } else if (const ProfileKey found = in_section ? KeyOf(line) : ProfileKey{};
               !found.name.empty()) {
      if (SameName(found.name, key)) {
        // A key without "=" gets one, and the value after it.
        replace_from = found.has_value ? ValueStart(line) : line.end;
        replace_to = line.end;
        assign = !found.has_value;
        return false;
      }
      insert_at = line.next;
    }
    return true;
  });

  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  if (replace_from != std::string_view::npos) {
    out.append(text.substr(0, replace_from)).append(assign ? "=" : "").append(value);
    out.append(text.substr(replace_to));
    return out;
  }
  const std::string_view eol = LineEndOf(text);
  if (insert_at == std::string_view::npos) insert_at = text.size();
  out.append(text.substr(0, insert_at));
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append(eol);
  if (!seen_section) out.append("[").append(section).append("]").append(eol);
  out.append(key).append("=").append(value).append(eol);
  out.append(text.substr(insert_at));
  return out;
}

}  // namespace ini
