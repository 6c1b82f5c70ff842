// When an entry starts at a real minute, whatever the clock did just before
// it: the one answer the walk, velmoran-check's next starts and its notes on
// clock changes all ask for, as cron's find_jobs serves the plain minute and
// both of a clock's jumps. An entry at fixed times starts once in an hour
// the clock repeats, and once right after an hour it skips, for its minutes
// in that hour; one with an open Hour or Minute starts at each real minute
// that matches, and never in a skipped hour.
#pragma once

#include <cstdint>
#include <vector>

#include "launcher/entry_rules.h"
#include "platform/clock.h"

// A zone moves the clock by a day at the most; anything longer that the
// local time jumps with the true time going on is not a zone's doing.
constexpr std::int64_t kLongestSkip = 26 * 60;

// One real minute, and what the local clock did just before it.
struct RealMinute {
  platform::LocalTime local;
  // Its local time was shown before: the clock went back while the true
  // time went on (autumn's repeated hour, or a zone to the west).
  bool repeated = false;
  // The local minutes the clock jumped over just before it (spring's
  // skipped hour, or a zone to the east): [skipped_from, skipped_to).
  std::int64_t skipped_from = 0;
  std::int64_t skipped_to = 0;
};

// Places the real minute showing local after real minutes whose latest local
// minute (LocalMinuteOf) was high.
RealMinute JudgeMinute(const platform::LocalTime& local, std::int64_t high);

// The real minute at a true minute (seconds / 60), judged by the system's
// zone alone: what a walk that saw every minute before it would make of it.
RealMinute RealMinuteAt(std::int64_t utc_minute);

// The true minutes that show the local minute in the system's zone, oldest
// first: one as a rule, none in an hour the clock skips, two in an hour it
// repeats.
std::vector<std::int64_t> TrueMinutesOf(std::int64_t local_minute);

// Whether the entry starts at r. The rule answers the six fields; this adds
// what a repeated or skipped hour changes.
bool StartsAt(EntryRule& rule, const RealMinute& r);

// Whether r stands in for minutes of the entry that the clock skipped just
// before it (and so it starts at r for them).
bool MakesUpSkipped(EntryRule& rule, const RealMinute& r);

// A change of the zone's offset from UTC: at the true time utc, from before
// to after (seconds east of UTC).
struct ClockChange {
  std::int64_t utc;
  std::int64_t before;
  std::int64_t after;
};

// The changes from the true time from on, for days days.
std::vector<ClockChange> ClockChangesFrom(std::int64_t from, int days);

// Seconds east of UTC at a true time, in the system's zone.
std::int64_t OffsetAt(std::int64_t utc);

// Floor division of a true time in seconds into minutes.
std::int64_t MinuteOfSecond(std::int64_t utc);
