// How an entry's time fields accept the present moment.
#pragma once

#include <string>
#include <vector>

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

// The six time fields of an entry in the order the walk tests them: the key
// in the settings file, and the text of the moment its list is matched
// against.
struct TimeField {
  const char* key;
  std::string ClockFields::*text;
};
extern const TimeField kTimeFields[6];

// The items of a comma list, as ListMatches sees them: nothing trimmed,
// empty items kept.
std::vector<std::string> ListItems(const std::string& list);
