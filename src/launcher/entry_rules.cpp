#include "launcher/entry_rules.h"

#include "launcher/matching.h"
#include "settings/ini.h"
#include "settings/text.h"

EntryFields ReadEntry(const std::string& section, const std::string& path) {
  EntryFields e;
  for (const TimeField& field : kTimeFields)
    e.lists.*field.text = IniRead(section, field.key, path);
  e.program = IniReadPath(section, kEntryProgramKey, path);
  return e;
}

namespace {

// Whether the list accepts every value from 0 to below end.
bool AcceptsEvery(const std::string& list, int end) {
  for (int n = 0; n < end; ++n) {
    if (!ListMatches(list, std::to_string(n))) return false;
  }
  return true;
}

}  // namespace

bool IsFixedTime(const std::string& hour_list, const std::string& minute_list) {
  return !AcceptsEvery(hour_list, 24) && !AcceptsEvery(minute_list, 60);
}

EntryRule::EntryRule(const EntryFields& entry) {
  const ClockFields& e = entry.lists;
  year_list_ = e.year;
  for (int m = 1; m <= 12; ++m) months_[m] = ListMatches(e.month, MonthToName(m));
  for (int d = 1; d <= 31; ++d) dates_[d] = ListMatches(e.date, std::to_string(d));
  for (int w = 1; w <= 7; ++w) weekdays_[w] = ListMatches(e.day, WeekdayToName(w));
  for (int h = 0; h < 24; ++h) hours_[h] = ListMatches(e.hour, std::to_string(h));
  for (int m = 0; m < 60; ++m) minutes_[m] = ListMatches(e.minute, std::to_string(m));
  fixed_time_ = !hours_.all() && !minutes_.all();
}

bool EntryRule::AcceptsYear(int year) {
  const auto known = years_.find(year);
  if (known != years_.end()) return known->second;
  return years_[year] = ListMatches(year_list_, std::to_string(year));
}

bool EntryRule::AcceptsDay(int year, int month, int day, int weekday) {
  return months_[static_cast<std::size_t>(month)] && dates_[static_cast<std::size_t>(day)] &&
         weekdays_[static_cast<std::size_t>(weekday)] && AcceptsYear(year);
}

bool EntryRule::Accepts(const platform::LocalTime& t) {
  return AcceptsHour(t.hour) && AcceptsMinute(t.minute) &&
         AcceptsDay(t.year, t.month, t.day, t.weekday);
}
