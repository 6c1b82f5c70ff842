// How an entry's time fields accept the present moment.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "settings/schema.h"

// "2026-12-14 08:30 Monday": a minute as velmoran-check shows it, made of
// its date ("2026-12-14"), its time of day ("08:30") and its weekday.
std::string MinuteText(const platform::LocalTime& moment);
std::string DateText(const platform::LocalTime& moment);
std::string HourMinuteText(const platform::LocalTime& moment);

// English names whatever the machine's language; "" outside the table.
std::string MonthToName(int month);
std::string WeekdayToName(int weekday);  // Sunday is 1

// The text of the moment that stands for value n of the field: a month's or
// weekday's name, or the number itself.
std::string ItemText(const TimeField& field, int n);

// A comma list accepts a value when the value is one of its items, letter
// case ignored. An empty list, or the single word all, accepts everything.
// Items are not trimmed: "Monday, Friday" holds " Friday", not "Friday".
bool ListMatches(const std::string& list, const std::string& value);

// The present moment as the six texts the entry fields are matched against.
ClockFields MakeClockFields(const platform::LocalTime& moment);

// The first of the six fields, in walk order, whose list refuses the moment,
// or null when all six accept it. list_of(field) gives an entry's list for
// a field; the walk reads each only when the fields before it accepted.
template <typename ListOf>
const TimeField* FirstRefusingField(const ClockFields& now, ListOf list_of) {
  for (const TimeField& field : kTimeFields) {
    if (!ListMatches(list_of(field), now.*field.text)) return &field;
  }
  return nullptr;
}

// The items of a comma list, as ListMatches sees them: nothing trimmed,
// empty items kept.
std::vector<std::string> ListItems(const std::string& list);
