#include "check/schedule.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>

#include "check/calendar.h"
#include "settings/ini.h"
#include "settings/schema.h"

namespace {

// What each field accepts, worked out once through the list rule itself, so
// the search agrees with the walk by construction.
struct Accepted {
  std::bitset<13> months;   // 1 to 12
  std::bitset<32> dates;    // 1 to 31
  std::bitset<8> weekdays;  // 1 to 7
  std::bitset<24> hours;
  std::bitset<60> minutes;
  std::string year_list;
  std::map<int, bool> years;  // asked so far

  bool Year(int year) {
    const auto known = years.find(year);
    if (known != years.end()) return known->second;
    return years[year] = ListMatches(year_list, std::to_string(year));
  }
};

Accepted AcceptedBy(const EntryFields& entry) {
  const ClockFields& e = entry.lists;
  Accepted a;
  a.year_list = e.year;
  for (int m = 1; m <= 12; ++m) a.months[m] = ListMatches(e.month, MonthToName(m));
  for (int d = 1; d <= 31; ++d) a.dates[d] = ListMatches(e.date, std::to_string(d));
  for (int w = 1; w <= 7; ++w) a.weekdays[w] = ListMatches(e.day, WeekdayToName(w));
  for (int h = 0; h < 24; ++h) a.hours[h] = ListMatches(e.hour, std::to_string(h));
  for (int m = 0; m < 60; ++m) a.minutes[m] = ListMatches(e.minute, std::to_string(m));
  return a;
}

// The last year the search must look at: 400 years on, or the last year a
// Year list names, if later (and no later than the calendar goes).
int LastYear(const std::string& list, int from_year) {
  int last = from_year + 400;
  for (const std::string& item : ListItems(list)) {
    if (!item.empty() && item.size() <= 4 &&
        std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      last = std::max(last, std::stoi(item));
    }
  }
  return std::min(last, 9999);
}

}  // namespace

EntryFields ReadEntry(const std::string& section, const std::string& path) {
  EntryFields e;
  for (const TimeField& field : kTimeFields)
    e.lists.*field.text = IniRead(section, field.key, path);
  e.program = IniReadPath(section, kEntryProgramKey, path);
  return e;
}

std::string FirstRefusal(const EntryFields& e, const platform::LocalTime& moment) {
  const TimeField* refusing = FirstRefusingField(
      MakeClockFields(moment), [&e](const TimeField& field) { return e.lists.*field.text; });
  return refusing != nullptr ? refusing->key : "";
}

std::vector<platform::LocalTime> NextStarts(const EntryFields& entry,
                                            const platform::LocalTime& from, int count) {
  std::vector<platform::LocalTime> starts;
  Accepted a = AcceptedBy(entry);
  if (count <= 0 || a.hours.none() || a.minutes.none() || a.weekdays.none()) return starts;
  const int last_year = LastYear(entry.lists.year, from.year);
  std::int64_t days = DaysFromCivil(from.year, from.month, from.day);
  for (bool first = true; static_cast<int>(starts.size()) < count; ++days, first = false) {
    const CivilDay d = CivilFromDays(days);
    if (d.year > last_year) break;
    if (!a.months[d.month] || !a.dates[d.day] || !a.weekdays[d.weekday] || !a.Year(d.year)) {
      continue;
    }
    for (int h = first ? from.hour : 0; h < 24; ++h) {
      if (!a.hours[h]) continue;
      for (int m = first && h == from.hour ? from.minute : 0; m < 60; ++m) {
        if (!a.minutes[m]) continue;
        starts.push_back({d.year, d.month, d.day, d.weekday, h, m, 0});
        if (static_cast<int>(starts.size()) == count) return starts;
      }
    }
  }
  return starts;
}
