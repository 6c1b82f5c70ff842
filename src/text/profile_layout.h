// Whether another profile writer (kernel32) made what it was asked to make:
// a check on its copy of a settings file before that copy is used.
#pragma once

#include <string_view>

namespace ini {

// Whether written is original with section's key set to value, as any profile
// writer may lay it out: every line of original is there, in order, but the
// key's own line (which may change) and those a writer may add (the key's
// line, the section's header); blanks around a line, blank lines and line
// ends may differ, and UTF-16 is compared as its bytes. A copy a full disk
// cut short, or with lines changed at a seam, fails; so does a last line
// left without the line end the original had.
bool WrittenAsAsked(std::string_view original, std::string_view written, std::string_view section,
                    std::string_view key, std::string_view value);

}  // namespace ini
