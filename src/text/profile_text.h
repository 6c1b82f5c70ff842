// The profile format itself, on text already in memory: what the file
// functions in profile.cpp do once the file is read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/profile_lines.h"

namespace ini {

// Names are matched without regard to letter case (A to Z).
struct FoldedHash {
  std::size_t operator()(std::string_view name) const noexcept;
};
struct FoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

struct ProfileSection {
  std::string_view name;
  std::vector<ProfileKey> keys;  // in file order, duplicates too
  std::uint64_t list_end = 0;    // room the section list needs up to this name
};

// A file's text with every section and key found once, so a read costs a
// hash look-up and a short scan of one section's keys, never a pass over the
// file. The views point into text, so an index is never copied or moved.
struct ProfileIndex {
  explicit ProfileIndex(std::string file_text);
  ProfileIndex(const ProfileIndex&) = delete;
  ProfileIndex& operator=(const ProfileIndex&) = delete;

  const std::string text;
  std::vector<ProfileSection> sections;  // in file order, duplicates too
  // The first section of each name, letter case ignored, and of each exact
  // name; only the first of a name is ever read.
  std::unordered_map<std::string_view, std::uint32_t, FoldedHash, FoldedEqual> by_name;
  std::unordered_map<std::string_view, std::uint32_t> by_exact_name;
};

// GetPrivateProfileStringA's answer from an indexed file.
std::uint32_t ProfileIndexRead(const ProfileIndex& index, const char* section, const char* key,
                               const char* default_value, char* buffer, std::uint32_t room);

// Whether name is whole in the list that GetPrivateProfileStringA would give
// into a room of that size: section names (section == nullptr) or the
// section's key names. Letter case counts; a name cut by the room is not in
// it.
bool ProfileIndexListed(const ProfileIndex& index, const char* section, std::string_view name,
                        std::uint32_t room);

// The same answer for text not yet indexed.
std::uint32_t ProfileTextRead(std::string_view text, const char* section, const char* key,
                              const char* default_value, char* buffer, std::uint32_t room);

// The text after setting key in section to value. Every line but the one
// replaced or added stays byte for byte.
std::string ProfileTextSet(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

}  // namespace ini
