// The settings file as it is written, before the profile functions read it:
// what velmoran-check needs to name mistakes that reading hides (quotes the
// read removes, a header the read does not see).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "check/warning.h"
#include "text/profile_text.h"

// The file's text indexed, or null when it cannot be read.
std::unique_ptr<const ini::ProfileIndex> ReadRawSettings(const std::string& path);

// The first value of key in the first section of that name, as written:
// outer blanks removed, quotes kept.
std::string RawValue(const ini::ProfileIndex& raw, const std::string& section,
                     const std::string& key);

// Lines that start like a section header but have no closing bracket: they
// are no headers, so the keys under them belong to the section above.
std::vector<Warning> UnclosedHeaders(const std::string& text);
