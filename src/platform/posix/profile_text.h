// The profile format itself, on text already in memory: what the file
// functions in profile.cpp do once the file is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// GetPrivateProfileStringA's answer for a file whose whole content is text.
std::uint32_t ProfileTextRead(std::string_view text, const char* section, const char* key,
                              const char* default_value, char* buffer, std::uint32_t room);

// The text after setting key in section to value. Every line but the one
// replaced or added stays byte for byte.
std::string ProfileTextSet(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);

}  // namespace platform
