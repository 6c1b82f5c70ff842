// How an entry's time fields accept the present moment.
#pragma once

#include <string>

#include "platform/clock.h"

// English names whatever the machine's language; "" outside the table.
std::string MonthToName(int month);
std::string WeekdayToName(int weekday);  // Sunday is 1

// A comma list accepts a value when the value is one of its items, letter
// case ignored. An empty list, or the single word all, accepts everything.
// Items are not trimmed: "Monday, Friday" holds " Friday", not "Friday".
bool ListMatches(const std::string& list, const std::string& value);

// The present moment as the six texts the entry fields are matched against.
struct ClockFields {
  std::string year;
  std::string month;
  std::string date;
  std::string day;
  std::string hour;
  std::string minute;
};

ClockFields MakeClockFields(const platform::LocalTime& moment);
