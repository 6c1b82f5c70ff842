// When an entry starts: its six fields read as velmoran reads them, and the
// moments they accept, found without waiting for them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "launcher/matching.h"
#include "platform/clock.h"

// The fields of a start entry: its six lists, in the shape of the moment
// they are matched against (so kTimeFields names both), and its program.
struct EntryFields {
  ClockFields lists;
  std::string program;  // read whole
};

// Reads section of the settings file at path through the settings layer.
EntryFields ReadEntry(const std::string& section, const std::string& path);

// The key of the first field that refuses the moment, in walk order, or ""
// when all six accept it.
std::string FirstRefusal(const EntryFields& entry, const platform::LocalTime& moment);

// The next count minutes, from the minute of `from` on, at which the entry's
// fields all accept the moment (the "Program" aside). The calendar repeats
// every 400 years, so the search ends there, or after the last year a Year
// list names.
std::vector<platform::LocalTime> NextStarts(const EntryFields& entry,
                                            const platform::LocalTime& from, int count);
