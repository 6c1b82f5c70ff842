#include "check/schedule.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>

#include "check/calendar.h"
#include "launcher/matching.h"
#include "settings/ini.h"

namespace {

// What each field accepts, worked out once through the list rule itself, so
// the search agrees with the walk by construction.
struct Accepted {
  std::bitset<13> months;    // 1 to 12
  std::bitset<32> dates;     // 1 to 31
  std::bitset<8> weekdays;   // 1 to 7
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

Accepted AcceptedBy(const EntryFields& e) {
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
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string item = list.substr(start, end - start);
    if (!item.empty() && item.size() <= 4 &&
        std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      last = std::max(last, std::stoi(item));
    }
    start = end + 1;
  }
  return std::min(last, 9999);
}

}  // namespace

EntryFields ReadEntry(const std::string& section, const std::string& path) {
  EntryFields e;
  e.year = IniRead(section, "Year", path);
  e.month = IniRead(section, "Month", path);
  e.date = IniRead(section, "Date", path);
  e.day = IniRead(section, "Day", path);
  e.hour = IniRead(section, "Hour", path);
  e.minute = IniRead(section, "Minute", path);
  e.program = IniReadPath(section, "Program", path);
  return e;
}

std::string FirstRefusal(const EntryFields& e, const platform::LocalTime& moment) {
  const ClockFields now = MakeClockFields(moment);
  const std::pair<const char*, std::pair<const std::string*, const std::string*>> fields[] = {
      {"Year", {&e.year, &now.year}}, {"Month", {&e.month, &now.month}},
      {"Date", {&e.date, &now.date}}, {"Day", {&e.day, &now.day}},
      {"Hour", {&e.hour, &now.hour}}, {"Minute", {&e.minute, &now.minute}},
  };
  for (const auto& field : fields) {
    if (!ListMatches(*field.second.first, *field.second.second)) return field.first;
  }
  return "";
}

std::vector<platform::LocalTime> NextStarts(const EntryFields& entry,
                                            const platform::LocalTime& from, int count) {
  std::vector<platform::LocalTime> starts;
  Accepted a = AcceptedBy(entry);
  if (count <= 0 || a.hours.none() || a.minutes.none() || a.weekdays.none()) return starts;
  const int last_year = LastYear(entry.year, from.year);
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
