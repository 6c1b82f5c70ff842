// The local clock and the rendering of a moment as text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/seams.h"

namespace platform {

// One reading of the local clock. weekday counts Sunday as 1.
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int weekday = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  // The true time of the reading, in seconds since 1970-01-01 00:00 UTC:
  // what goes on when the local clock jumps for daylight saving or a new
  // zone.
  std::int64_t utc = 0;
};

LocalTime SystemNow();

// The local time at a true time, by the system's zone as it is now.
LocalTime SystemLocalAt(std::int64_t utc);

// Everything the program knows of the time comes through here, so a test can
// put the program at any moment, in any zone, it likes.
inline LocalTime Now() { return seams.Clock.Now(); }
inline LocalTime LocalAt(std::int64_t utc) { return seams.Clock.LocalAt(utc); }

// The moment as the user's regional settings write it: the short date, a
// blank, the long time.
std::string FormatDateTime(const LocalTime& moment);

// The time of day alone, in the same format as FormatDateTime's.
std::string FormatTimeOfDay(const LocalTime& moment);

}  // namespace platform
