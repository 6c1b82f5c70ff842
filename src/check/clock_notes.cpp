#include "check/clock_notes.h"

#include <algorithm>

#include "launcher/calendar.h"
#include "launcher/matching.h"

namespace {

std::string ClockText(std::int64_t local_minute) {
  return HourMinuteText(LocalAtMinute(local_minute));
}

// What velmoran does with the entry whose first minute in the span the
// change touches is hit.
std::string WhatHappens(EntryRule& rule, const ClockChange& change, std::int64_t hit,
                        std::int64_t to) {
  if (change.after > change.before) {
    // The first real minute after the gap is asked, as the walk asks it.
    const RealMinute after = RealMinuteAt(MinuteOfSecond(change.utc));
    return MakesUpSkipped(rule, after) ? "velmoran starts it once, at " + ClockText(to)
                                       : "it does not start in that hour";
  }
  // The second real minute that shows hit, the one after the clock went back.
  const RealMinute again = RealMinuteAt(MinuteOfSecond(hit * 60 - change.after));
  return StartsAt(rule, again) ? "it starts in both" : "velmoran starts it once";
}

}  // namespace

std::vector<std::string> ClockChangeNotes(const EntryFields& fields,
                                          const std::vector<ClockChange>& changes) {
  std::vector<std::string> notes;
  EntryRule rule(fields);
  rule.Prepare();
  for (const ClockChange& change : changes) {
    const std::int64_t from = (change.utc + std::min(change.before, change.after)) / 60;
    const std::int64_t to = (change.utc + std::max(change.before, change.after)) / 60;
    std::int64_t hit = from;
    while (hit < to && !rule.Accepts(LocalAtMinute(hit))) ++hit;
    if (hit == to) continue;
    const bool skips = change.after > change.before;
    notes.push_back("on " + DateText(LocalAtMinute(hit)) + " the clock " +
                    (skips ? "skips " : "repeats ") + ClockText(from) + " to " + ClockText(to - 1) +
                    ": " + WhatHappens(rule, change, hit, to));
  }
  return notes;
}
