// The local clock and the rendering of a moment as text.
#pragma once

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
};

LocalTime SystemNow();

// Everything the program knows of the time comes through here, so a test can
// put the program at any moment it likes.
inline LocalTime Now() { return seams.Now(); }

// The moment as the user's regional settings write it: the short date, a
// blank, the long time.
std::string FormatDateTime(const LocalTime& moment);

}  // namespace platform
