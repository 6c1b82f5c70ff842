#include "text/strings.h"

#include "text/ascii.h"

std::string TrimSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = ascii::ToLower(c);
  return text;
}
