// Letter case and hashing for names that are ASCII by rule: section and key
// names, month and weekday names, settings paths turned into claim names.
// Bytes outside A to Z pass through, so UTF-8 text is never bent.
#pragma once

#include <cstdint>
#include <string_view>

namespace ascii {

constexpr char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The blanks a profile file may hold around names and values.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

inline std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Numbers in the settings file (entry sections, time fields, CheckPeriod)
// are plain decimal digits; "+5", " 5" and "5.0" are not.
inline bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// "05" is digits, but never the text of a number as the clock or the walk
// writes it, so it matches nothing.
inline bool HasLeadingZero(std::string_view digits) {
  return digits.size() > 1 && digits[0] == '0';
}

inline bool EqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLower(a[i]) != ToLower(b[i])) return false;
  }
  return true;
}

// 64-bit FNV-1a, continued from h: small, fast and well spread for short
// names. Not for anything an adversary chooses to collide.
constexpr std::uint64_t kFnvStart = 14695981039346656037ull;
constexpr std::uint64_t Fnv1a(std::uint64_t h, unsigned char c) {
  return (h ^ c) * 1099511628211ull;
}

template <typename Fold>
std::uint64_t Fnv1a(std::string_view text, Fold fold) {
  std::uint64_t h = kFnvStart;
  for (char c : text) h = Fnv1a(h, static_cast<unsigned char>(fold(c)));
  return h;
}

inline std::uint64_t Fnv1a(std::string_view text) {
  return Fnv1a(text, [](char c) { return c; });
}

}  // namespace ascii
