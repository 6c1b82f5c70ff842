/*
 * Trims spaces, folds ASCII letter case and escapes control bytes for display.
 */
#include "text/strings.h"

#include "text/ascii.h"

std::string TrimSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // find_last_not_of cannot give npos here, since find_first_not_of already found a non-space.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = ascii::ToLower(c);
  return text;
}

std::string Printable(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass through unchanged; ESC becomes \x1b.
    if ((u < 0x20 && c != '\t') || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}
