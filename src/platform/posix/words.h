// Splits an argument text into words the way a POSIX shell groups them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Blanks separate words; single quotes keep everything literally; double
// quotes keep everything but \" \\ \$ and \`; a backslash outside quotes keeps
// the next character. Nothing is expanded: $, `, *, ~ and ; are plain
// characters. A quote with no partner is a plain character, so one
// apostrophe ("don't") cannot swallow the words after it.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace platform
