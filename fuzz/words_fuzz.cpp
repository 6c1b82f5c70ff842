// The argument split: words quoted as a shell quotes them come back as they
// were, whatever they hold; and any text splits without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  platform::SplitWords(input);

  // NUL separates the words; each is put in single quotes, with a quote of
  // its own written '\'' as a shell user would.
  std::vector<std::string> words;
  std::string quoted;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= input.size(); ++i) {
    if (i < input.size() && input[i] != '\0') continue;
    const std::string word = input.substr(start, i - start);
    start = i + 1;
    words.push_back(word);
    if (!quoted.empty()) quoted += ' ';
    quoted += '\'';
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += '\'';
  }
  if (platform::SplitWords(quoted) != words) std::abort();
  return 0;
}
