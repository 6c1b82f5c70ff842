// What the zone's clock changes of the coming year do to an entry. Not a
// mistake, so a note beside the entry, not a warning.
#pragma once

#include <string>
#include <vector>

#include "launcher/clock_rule.h"
#include "launcher/entry_rules.h"

// One line for each change in which the entry has a start in the hour the
// clock skips or repeats, saying what velmoran does then.
std::vector<std::string> ClockChangeNotes(const EntryFields& fields,
                                          const std::vector<ClockChange>& changes);
