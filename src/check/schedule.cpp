#include "check/schedule.h"

#include <algorithm>
#include <cstdint>

#include "launcher/calendar.h"
#include "launcher/minute_gate.h"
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
                                            const platform::LocalTime& from, int count,
                                            std::vector<std::string>* notes) {
  std::vector<platform::LocalTime> starts;
  std::int64_t last_added = -1;
  // Adds the start at local minute at, standing for the one named: the same
  // as at, or a minute the clock skipped. True when count are found.
  const auto add = [&](std::int64_t at, const platform::LocalTime& meant) {
    if (at == last_added) return false;
    last_added = at;
    starts.push_back(LocalAtMinute(at));
    if (notes != nullptr) {
      notes->push_back(at == LocalMinuteOf(meant)
                           ? ""
                           : "for " + MinuteText(meant).substr(11, 5) + ", which the clock skips");
    }
    return static_cast<int>(starts.size()) == count;
  };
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
        const platform::LocalTime meant{d.year, d.month, d.day, d.weekday, h, m, 0};
        std::int64_t at = LocalMinuteOf(meant);
        if (RealMinutesAt(at) == 0) {
          // Skipped by the clock: an entry at fixed times starts at the
          // first minute after the gap; any other is not made up for.
          if (!rule.fixed_time()) continue;
          for (int step = 0; step < 26 * 60 && RealMinutesAt(at) == 0; ++step) ++at;
        }
        if (add(at, meant)) return starts;
      }
    }
  }
  return starts;
}
