#include "check/schedule.h"

#include <algorithm>
#include <cstdint>

#include "launcher/calendar.h"
#include "settings/schema.h"

namespace {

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

std::string FirstRefusal(const EntryFields& e, const platform::LocalTime& moment) {
  const TimeField* refusing = FirstRefusingField(
      MakeClockFields(moment), [&e](const TimeField& field) { return e.lists.*field.text; });
  return refusing != nullptr ? refusing->key : "";
}

std::vector<platform::LocalTime> NextStarts(const EntryFields& entry,
                                            const platform::LocalTime& from, int count) {
  std::vector<platform::LocalTime> starts;
  EntryRule rule(entry);
  if (count <= 0 || rule.NeverInAnyDay()) return starts;
  const int last_year = LastYear(entry.lists.year, from.year);
  std::int64_t days = DaysFromCivil(from.year, from.month, from.day);
  for (bool first = true; static_cast<int>(starts.size()) < count; ++days, first = false) {
    const CivilDay d = CivilFromDays(days);
    if (d.year > last_year) break;
    if (!rule.AcceptsDay(d.year, d.month, d.day, d.weekday)) continue;
    for (int h = first ? from.hour : 0; h < 24; ++h) {
      if (!rule.AcceptsHour(h)) continue;
      for (int m = first && h == from.hour ? from.minute : 0; m < 60; ++m) {
        if (!rule.AcceptsMinute(m)) continue;
        starts.push_back({d.year, d.month, d.day, d.weekday, h, m, 0});
        if (static_cast<int>(starts.size()) == count) return starts;
      }
    }
  }
  return starts;
}
