// The profile reader and writer on any text. The input is a file's text, and
// its first bytes choose a section, a key and a value to write into it.
// Checked: a read never writes past its room; after the write a read gives
// the value back; the write changes one line, or adds a key line (and its
// section's header line); every other key keeps the value it had.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/profile_text.h"

namespace {

using ini::ProfileIndex;

std::string Read(const ProfileIndex& index, const char* section, const char* key,
                 std::uint32_t room) {
  // Guard bytes on both sides: the room is all the reader may touch.
  std::vector<char> buffer(room + 16, '\x5a');
  const std::uint32_t n = ini::ProfileIndexRead(index, section, key, "", buffer.data() + 8, room);
  if (room > 0 && n >= room) std::abort();
  for (int i = 0; i < 8; ++i) {
    if (buffer[i] != '\x5a' || buffer[8 + room + i] != '\x5a') std::abort();
  }
  return std::string(buffer.data() + 8, n);
}

// A name a user could write: letters and digits.
std::string Name(std::string_view& in, std::size_t most) {
  std::string name;
  while (!in.empty() && name.size() < most) {
    const char c = in.front();
    in.remove_prefix(1);
    if (c == '|') break;
    name += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[static_cast<unsigned char>(c) % 62];
  }
  return name.empty() ? "k" : name;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      if (i < text.size() || start < i) lines.push_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string section = Name(in, 8);
  const std::string key = Name(in, 8);
  std::string value;
  while (!in.empty() && in.front() != '|' && value.size() < 300) {
    const char c = in.front();
    value += (c >= 0x21 && c <= 0x7e && c != '"' && c != '\'') ? c : 'v';
    in.remove_prefix(1);
  }
  if (!in.empty()) in.remove_prefix(1);
  const ProfileIndex before{std::string(in)};

  for (std::uint32_t room : {0u, 1u, 2u, 3u, 7u, 255u}) {
    Read(before, section.c_str(), key.c_str(), room);
    Read(before, section.c_str(), nullptr, room);
    Read(before, nullptr, "", room);
  }

  const ProfileIndex after{ini::ProfileTextSet(before.text, section, key, value)};
  if (Read(after, section.c_str(), key.c_str(), 1024) != value) std::abort();

  // One line changed, or one or two lines added, and nothing else.
  const auto old_lines = Lines(before.text);
  const auto new_lines = Lines(after.text);
  std::size_t head = 0;
  while (head < old_lines.size() && head < new_lines.size() && old_lines[head] == new_lines[head]) ++head;
  std::size_t tail = 0;
  while (tail < old_lines.size() - head && tail < new_lines.size() - head &&
         old_lines[old_lines.size() - 1 - tail] == new_lines[new_lines.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t removed = old_lines.size() - head - tail;
  const std::size_t added = new_lines.size() - head - tail;
  if (removed > 1 || added > 2 || (removed == 1 && added != 1)) std::abort();

  // Every other key of every section keeps its value.
  for (const ini::ProfileSection& s : before.sections) {
    const std::string name(s.name);
    for (const ini::ProfileKey& k : s.keys) {
      const std::string key_name(k.name);
      const bool written = ini::FoldedEqual{}(name, section) && ini::FoldedEqual{}(key_name, key);
      // A name with a NUL in it cannot be asked for through the C interface.
      const bool askable = name.find('\0') == std::string::npos && key_name.find('\0') == std::string::npos;
      if (written || !askable) continue;
      if (Read(before, name.c_str(), key_name.c_str(), 1024) !=
          Read(after, name.c_str(), key_name.c_str(), 1024)) {
        std::abort();
      }
    }
  }
  return 0;
}
