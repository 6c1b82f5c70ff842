#include "launcher/minute_gate.h"

#include <algorithm>
#include <string>

#include "launcher/calendar.h"
#include "launcher/check_entries.h"

namespace {

// A zone moves the clock by a day at the most; anything longer that the
// local time jumps with the true time going on is not a zone's doing.
constexpr std::int64_t kLongestSkip = 26 * 60;

std::int64_t MinuteOfSecond(std::int64_t utc) { return utc / 60 - (utc % 60 < 0 ? 1 : 0); }

// Places a real minute after the last one handled, whose local minute was
// previous, the latest ever being high.
RealMinute Judge(const platform::LocalTime& local, std::int64_t& previous, std::int64_t& high) {
  RealMinute r;
  r.local = local;
  const std::int64_t at = LocalMinuteOf(local);
  r.repeated = at <= high;
  const std::int64_t from = std::max(previous, high) + 1;
  if (at > from && at - from <= kLongestSkip) {
    r.skipped_from = from;
    r.skipped_to = at;
  }
  previous = at;
  high = std::max(high, at);
  return r;
}

// Seconds east of UTC at a true time.
std::int64_t OffsetAt(std::int64_t utc) { return SecondsOf(platform::LocalAt(utc)) - utc; }

}  // namespace

int RealMinutesAt(std::int64_t local_minute) {
  const std::int64_t local = local_minute * 60;
  // A day either side brackets any one change of offset.
  const std::int64_t guesses[2] = {local - OffsetAt(local - 86400),
                                   local - OffsetAt(local + 86400)};
  int found = 0;
  for (int i = 0; i < 2; ++i) {
    if (i == 1 && guesses[1] == guesses[0]) break;
    if (LocalMinuteOf(platform::LocalAt(guesses[i])) == local_minute) ++found;
  }
  return found;
}

std::vector<ClockChange> ClockChangesFrom(std::int64_t from, int days) {
  std::vector<ClockChange> changes;
  std::int64_t offset = OffsetAt(from);
  for (int day = 1; day <= days; ++day) {
    const std::int64_t end = from + day * 86400;
    const std::int64_t next = OffsetAt(end);
    if (next == offset) continue;
    // The change lies within this day: halve the span down to the second.
    std::int64_t low = end - 86400;
    std::int64_t high = end;
    while (high - low > 1) {
      const std::int64_t middle = low + (high - low) / 2;
      (OffsetAt(middle) == offset ? low : high) = middle;
    }
    changes.push_back({high, offset, next});
    offset = next;
  }
  return changes;
}

GateStep PassGate(WalkState& state, const platform::LocalTime& now) {
  GateStep step;
  const std::int64_t minute = MinuteOfSecond(now.utc);
  const std::int64_t local = LocalMinuteOf(now);
  const std::string minute_of_hour = std::to_string(now.minute);
  if (!state.walked || minute < state.utc_minute) {
    // The first tick, or a clock set back by hand: the true time went back
    // with it, so nothing tells what was walked. The plain rule holds: a
    // walk when the minute of the hour is another than the last.
    if (state.walked && minute_of_hour == LastMinute) return step;
    state = {true, minute, local, local};
    step.now.local = now;
  } else {
    if (minute == state.utc_minute) return step;
    std::int64_t previous = state.local_minute;
    std::int64_t high = state.local_high;
    std::int64_t first = state.utc_minute + 1;
    if (minute - first > kMostMissedMinutes) {
      first = minute - kMostMissedMinutes;
      previous = LocalMinuteOf(platform::LocalAt((first - 1) * 60));
      high = std::max(high, previous);
    }
    for (std::int64_t k = first; k < minute; ++k) {
      step.missed.push_back(Judge(platform::LocalAt(k * 60), previous, high));
    }
    step.now = Judge(now, previous, high);
    state = {true, minute, local, high};
  }
  // Stored before the walk, so a tick later in this minute does nothing
  // however long the walk takes.
  LastMinute = minute_of_hour;
  step.walk = true;
  return step;
}
