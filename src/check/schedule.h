// When an entry starts: its six fields read as velmoran reads them, and the
// moments they accept, found without waiting for them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "launcher/entry_rules.h"
#include "launcher/matching.h"
#include "platform/clock.h"

// The key of the first field that refuses the moment, in walk order, or ""
// when all six accept it.
std::string FirstRefusal(const EntryFields& entry, const platform::LocalTime& moment);

// The next count minutes, from the minute of `from` on, at which velmoran
// would start the entry (the "Program" aside), by the walk's own rules in
// the system's zone: never in a minute the clock skips, but an entry at
// fixed times at the first minute after the skipped hour (with a note in
// notes, if given, saying which minute it stands for); a repeated minute
// once. The calendar repeats every 400 years, so the search ends there, or
// after the last year a Year list names.
std::vector<platform::LocalTime> NextStarts(const EntryFields& entry,
                                            const platform::LocalTime& from, int count,
                                            std::vector<std::string>* notes = nullptr);
