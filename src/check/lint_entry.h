// What velmoran-check says of one start entry: the mistakes in its fields,
// keys and Program, its next starts, and what clock changes do to it.
#pragma once

#include <string>

#include "check/report.h"
#include "text/profile_text.h"

// Reads entry section of the file at path, checks it and adds it to the
// report, with its warnings. now is where its next starts are counted from;
// raw is the file's text as written, when it could be read.
void LintEntry(const std::string& section, const std::string& path, const platform::LocalTime& now,
               int next_count, const ini::ProfileIndex* raw, Report& report);
