// When an entry starts: its six fields read as velmoran reads them, and the
// moments they accept, found without waiting for them.
#pragma once

#include <string>
#include <vector>

#include "launcher/entry_rules.h"
#include "platform/clock.h"

// The key of the first field that refuses the moment, in walk order, or ""
// when all six accept it.
std::string FirstRefusal(const EntryFields& entry, const platform::LocalTime& moment);

// One start to come.
struct Start {
  platform::LocalTime local;  // with the true time it happens at
  // Its local minute comes twice, the clock being set back after it: told
  // apart by the offset from UTC.
  bool twice = false;
  std::string note;  // "" or which skipped minute it stands for
};

// "2027-10-31 02:30 +02:00 Sunday": the minute as MinuteText writes it, with
// the offset when the minute comes twice.
std::string StartText(const Start& start);

// The next count real minutes, from the minute of `from` on, at which
// velmoran would start the entry (the "Program" aside), by the walk's own
// rule (StartsAt) in the system's zone, oldest first. The calendar repeats
// every 400 years, so the search ends there, or after the last year a Year
// list names.
std::vector<Start> NextStarts(const EntryFields& entry, const platform::LocalTime& from, int count);

// Whether the entry starts at all from the minute of `from` on: the same
// search, ended at the first start it finds.
bool EverStarts(const EntryFields& entry, const platform::LocalTime& from);
