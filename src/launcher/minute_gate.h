// Which minutes a tick handles. Each new real minute is walked once: the
// gate follows the true time (UTC), so a clock that jumps for daylight
// saving or a new zone, or a machine that slept, is seen for what it did.
// A clock corrected back by less than three hours (a time service's step of
// a few seconds, say) turns the true time back too: the minutes it shows
// again count as repeated, as in autumn's repeated hour, so an entry at
// fixed times does not start twice, as cron does. Only a clock set back
// further falls back to the plain rule: a walk whenever the minute of the
// hour changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/clock_rule.h"
#include "platform/clock.h"

// A sleep longer than this is looked at for its last week only.
constexpr std::int64_t kMostMissedMinutes = 7 * 24 * 60;

// A step back of the true time shorter than this is a correction; a longer
// one is a clock set back on purpose.
constexpr std::int64_t kLongestCorrection = 3 * 60;

struct GateStep {
  bool walk = false;
  RealMinute now;
  std::vector<RealMinute> missed;  // minutes no tick came in, oldest first
};

// The gate and everything it remembers between ticks. Nothing else is kept
// in memory from one tick to the next.
class MinuteGate {
 public:
  // Lets the tick at now through, or not, and says what it must handle.
  // Local times of missed minutes come from platform::LocalAt.
  GateStep Pass(const platform::LocalTime& now);

  // The minute of the hour of the last minute let through; empty at start.
  // A clock set back by hand walks again when this changes.
  const std::string& LastMinute() const { return last_minute_; }

 private:
  // The real minute showing local, the next one handled; the latest local
  // minute walked moves on with it.
  RealMinute Judge(const platform::LocalTime& local);

  std::string last_minute_;
  bool walked_ = false;
  std::int64_t utc_minute_ = 0;  // the true minute last walked
  std::int64_t local_high_ = 0;  // the latest local minute walked so far
};
