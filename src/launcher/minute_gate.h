// Which minutes a tick handles. Each new real minute is walked once: the
// gate follows the true time (UTC), so a clock that jumps for daylight
// saving or a new zone, or a machine that slept, is seen for what it did.
// Only a clock set back by hand, which turns the true time back too, falls
// back to the plain rule: a walk whenever the minute of the hour changes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"

// What the gate remembers between ticks.
struct WalkState {
  bool walked = false;
  std::int64_t utc_minute = 0;    // the true minute last walked
  std::int64_t local_minute = 0;  // its local time (LocalMinuteOf)
  std::int64_t local_high = 0;    // the latest local minute walked so far
};

// One real minute, and what the local clock did just before it.
struct RealMinute {
  platform::LocalTime local;
  // Its local time was walked before: the clock went back while the true
  // time went on (autumn's repeated hour, or a zone to the west).
  bool repeated = false;
  // The local minutes the clock jumped over just before it (spring's
  // skipped hour, or a zone to the east): [skipped_from, skipped_to).
  std::int64_t skipped_from = 0;
  std::int64_t skipped_to = 0;
};

// A sleep longer than this is looked at for its last week only.
constexpr std::int64_t kMostMissedMinutes = 7 * 24 * 60;

struct GateStep {
  bool walk = false;
  RealMinute now;
  std::vector<RealMinute> missed;  // minutes no tick came in, oldest first
};

// How many real minutes show the local minute (LocalMinuteOf) in the
// system's zone: 1 as a rule, 0 in an hour the clock skips, 2 in an hour it
// repeats.
int RealMinutesAt(std::int64_t local_minute);

// A change of the zone's offset from UTC: at the true time utc, from before
// to after (seconds east of UTC).
struct ClockChange {
  std::int64_t utc;
  std::int64_t before;
  std::int64_t after;
};

// The changes from the true time from on, for days days.
std::vector<ClockChange> ClockChangesFrom(std::int64_t from, int days);

// Lets the tick at now through, or not, and says what it must handle.
// Local times of missed minutes come from platform::LocalAt.
GateStep PassGate(WalkState& state, const platform::LocalTime& now);
