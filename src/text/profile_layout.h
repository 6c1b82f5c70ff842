// How a profile writer may lay out the lines it writes, for checking what
// another writer (kernel32) made.
#pragma once

#include <string_view>

namespace ini {

// Whether written is the text expected, line for line, as a profile writer
// may lay it out: line ends, blank lines and the blanks around names,
// values and comments may differ; anything else, including a last line
// left without its line end, may not. A file a full disk cut short fails.
bool SameProfileText(std::string_view expected, std::string_view written);

}  // namespace ini
