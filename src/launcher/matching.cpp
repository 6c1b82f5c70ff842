/*
 * Turns a local moment into the texts that an entry's time fields are matched against, and matches
 * comma lists against those texts. Month and weekday numbers become English names from fixed
 * tables, and every other field becomes plain decimal text. DateText, HourMinuteText and
 * MinuteText build the zero-padded display form. ListMatches and ListItems read a list the same
 * way, splitting only at commas. MakeClockFields gives the six texts in the order year, month,
 * day, weekday, hour, minute.
 */
#include "launcher/matching.h"

#include <cstdio>

#include "text/strings.h"

std::string MonthToName(int month) {
  static const char* const kNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};
  // Month 3 reads kNames[2], "March"; 0 or 13 gives "".
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

std::string WeekdayToName(int weekday) {
  static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
  // Weekday 7 reads kNames[6], "Saturday"; 0 or 8 gives "".
  return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "";
}

std::string ItemText(const TimeField& field, int n) {
  switch (field.items) {
    case FieldItems::kMonthName:
      return MonthToName(n);
    case FieldItems::kWeekdayName:
      return WeekdayToName(n);
    case FieldItems::kYear:
    case FieldItems::kNumber:
      break;
  }
  // Years and numbers get no padding, so 5 gives "5", not "05", the same text MakeClockFields
  // builds with std::to_string.
  return std::to_string(n);
}

std::string DateText(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

std::string HourMinuteText(const platform::LocalTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
  return text;
}

std::string MinuteText(const platform::LocalTime& t) {
  return DateText(t) + " " + HourMinuteText(t) + " " + WeekdayToName(t.weekday);
}

bool ListMatches(const std::string& list, const std::string& value) {
  // The commas around the list and the value keep 5 from matching in 15.
  const std::string wrapped = LowerCase("," + list + ",");
  // Letter case is lowered first, so "ALL" accepts too; an empty list wraps to ",,".
  if (wrapped == ",all," || wrapped == ",,") return true;
  // List "Mon,Fri" with value "fri" searches ",mon,fri," for ",fri," and finds it.
  return wrapped.find(LowerCase("," + value + ",")) != std::string::npos;
}

std::vector<std::string> ListItems(const std::string& list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(',', start);
    // "a,,b" gives "a", "", "b"; an empty list gives one empty item, and a trailing comma gives an
    // empty last item.
    items.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return items;
    start = end + 1;
  }
}

ClockFields MakeClockFields(const platform::LocalTime& moment) {
  return ClockFields{std::to_string(moment.year), MonthToName(moment.month),
                     std::to_string(moment.day),  WeekdayToName(moment.weekday),
                     std::to_string(moment.hour), std::to_string(moment.minute)};
}
