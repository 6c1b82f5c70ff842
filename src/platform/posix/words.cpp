/*
 * Turns an argument text into words with shell-like quoting but no expansion. One pass over the
 * characters builds the current word, and a blank ends it only once something has started it. A
 * quote opens only when ClosingQuote or find shows that its partner exists, so an unmatched quote
 * stays a plain character.
 */
#include "platform/posix/words.h"

namespace platform {
namespace {

// Where the double quote opened before from ends, escapes skipped; npos when
// it never does.
std::size_t ClosingQuote(const std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return std::string::npos;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // This is set by any non-blank, even an empty pair of quotes, so a '' b gives three words, the
  // middle one empty.
  bool in_word = false;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    // Where a single quote that opens here closes, if it does.
    const std::size_t quote_end = c == '\'' ? text.find('\'', i + 1) : std::string::npos;
    if (c == '\\') {
      // A trailing backslash has no next character to keep, so it stays itself.
      word += (i + 1 < n) ? text[++i] : '\\';
    } else if (quote_end != std::string::npos) {
      word.append(text, i + 1, quote_end - i - 1);
      i = quote_end;
    } else if (c == '"' && ClosingQuote(text, i + 1) != std::string::npos) {
      // This leaves i on the closing quote, and the outer ++i steps past it while the word goes
      // on, so a"b c"d is the single word ab cd.
      for (++i; i < n && text[i] != '"'; ++i) {
        const bool escape =
            text[i] == '\\' && i + 1 < n &&
            (text[i + 1] == '"' || text[i + 1] == '\\' || text[i + 1] == '$' || text[i + 1] == '`');
        word += escape ? text[++i] : text[i];
      }
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace platform
