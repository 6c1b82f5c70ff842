#include "launcher/schedule.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "launcher/calendar.h"
#include "launcher/clock_rule.h"
#include "launcher/matching.h"
#include "text/ascii.h"

namespace {

// The year a list item names, if it is one to four digits, or -1.
int YearOf(const std::string& item) {
  return item.size() <= 4 && ascii::IsDigits(item) ? std::stoi(item) : -1;
}

// The last year the search must look at: 400 years on, or the last year a
// Year list names, if later (and no later than the calendar goes).
int LastYear(const std::string& list, int from_year) {
  int last = from_year + 400;
  for (const std::string& item : ListItems(list)) last = std::max(last, YearOf(item));
  return std::min(last, 9999);
}

// Whether no year from from_year on can pass the Year list: every item is a
// year already past, or no year at all. Found by reading the list, not by
// walking the calendar to its end.
bool NoYearFrom(const std::string& list, int from_year) {
  if (ListMatches(list, std::to_string(from_year))) return false;
  for (const std::string& item : ListItems(list)) {
    // "02027" is no year the clock ever shows.
    if (YearOf(item) >= from_year && !ascii::HasLeadingZero(item)) return false;
  }
  return true;
}

// Whether no month the entry accepts has a date it accepts (29 February
// counting, as some year has it).
bool NoDateInAnyMonth(EntryRule& rule) {
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= DaysInMonth(2000, month); ++day) {
      if (rule.AcceptsMonthDate(month, day)) return false;
    }
  }
  return true;
}

// The true minute the search starts at: from's own, or, for a moment given
// by its local time alone, the first that shows it.
std::int64_t TrueMinuteOf(const platform::LocalTime& from) {
  const std::int64_t local = LocalMinuteOf(from);
  if (LocalMinuteOf(platform::LocalAt(from.utc)) == local) return MinuteOfSecond(from.utc);
  const std::vector<std::int64_t> trues = TrueMinutesOf(local);
  return trues.empty() ? std::numeric_limits<std::int64_t>::min() : trues.front();
}

// Gathers the starts, as the local minutes that the entry's fields accept
// are offered in order.
class Gatherer {
 public:
  // With any, the first start found ends the search: whether there is one
  // is asked, not which comes first.
  Gatherer(EntryRule& rule, std::int64_t from, int count, bool any = false)
      : rule_(rule), from_(from), count_(count), any_(any) {}

  // Takes the local minute at; false once no later one can come sooner.
  bool Offer(std::int64_t at) {
    if (at > stop_) return false;
    const std::vector<std::int64_t> trues = TrueMinutesOf(at);
    for (const std::int64_t u : trues) {
      const RealMinute r = RealMinuteAt(u);
      if (StartsAt(rule_, r)) Add(u, r, trues.size() == 2, "");
    }
    if (trues.empty()) {
      // Skipped by the clock: the first minute after the gap may stand in.
      std::int64_t after = at + 1;
      std::vector<std::int64_t> next;
      for (; after - at <= kLongestSkip && (next = TrueMinutesOf(after)).empty(); ++after) {
      }
      if (next.empty()) return true;
      const RealMinute r = RealMinuteAt(next.front());
      if (MakesUpSkipped(rule_, r)) {
        Add(next.front(), r, false,
            "for " + HourMinuteText(LocalAtMinute(at)) + ", which the clock skips");
      }
    }
    return true;
  }

  bool Found() const { return !found_.empty(); }

  std::vector<Start> Result() {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Start& a, const Start& b) { return a.local.utc < b.local.utc; });
    if (static_cast<int>(found_.size()) > count_) found_.resize(static_cast<std::size_t>(count_));
    return found_;
  }

 private:
  void Add(std::int64_t u, const RealMinute& r, bool twice, const std::string& note) {
    if (u < from_) return;
    for (const Start& s : found_) {
      if (s.local.utc == u * 60) return;
    }
    Start s{r.local, twice, note};
    s.local.utc = u * 60;
    found_.push_back(s);
    // In local order a later minute may still come sooner in true time, by
    // as much as a clock change moves it.
    if (static_cast<int>(found_.size()) == count_) {
      stop_ = any_ ? std::numeric_limits<std::int64_t>::min()
                   : LocalMinuteOf(r.local) + kLongestSkip;
    }
  }

  EntryRule& rule_;
  std::int64_t from_;
  int count_;
  bool any_;
  std::int64_t stop_ = std::numeric_limits<std::int64_t>::max();
  std::vector<Start> found_;
};

}  // namespace

std::string FirstRefusal(const EntryFields& e, const platform::LocalTime& moment) {
  const TimeField* refusing = FirstRefusingField(
      MakeClockFields(moment), [&e](const TimeField& field) { return e.lists.*field.text; });
  return refusing != nullptr ? refusing->key : "";
}

std::string StartText(const Start& start) {
  const std::string text = MinuteText(start.local);
  if (!start.twice) return text;
  const std::int64_t offset = SecondsOf(start.local) - start.local.utc;
  const std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
  char sign[16];
  std::snprintf(sign, sizeof sign, " %c%02d:%02d", offset < 0 ? '-' : '+',
                static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text.substr(0, 16) + sign + text.substr(16);
}

namespace {

// Offers the gatherer the local minutes the entry's fields accept, in
// order, from the minute of `from` on, until it wants no more.
void Search(EntryRule& rule, const EntryFields& entry, const platform::LocalTime& from,
            Gatherer& gather) {
  const int last_year = LastYear(entry.lists.year, from.year);
  std::int64_t days = DaysFromCivil(from.year, from.month, from.day);
  for (bool first = true;; ++days, first = false) {
    const CivilDay d = CivilFromDays(days);
    if (d.year > last_year) break;
    if (!rule.AcceptsDay(d.year, d.month, d.day, d.weekday)) continue;
    for (int h = first ? from.hour : 0; h < 24; ++h) {
      if (!rule.AcceptsHour(h)) continue;
      for (int m = first && h == from.hour ? from.minute : 0; m < 60; ++m) {
        if (rule.AcceptsMinute(m) && !gather.Offer(days * 1440 + h * 60 + m)) return;
      }
    }
  }
}

// Whether no minute can pass the entry's fields, found by reading them.
bool NeverAtAll(EntryRule& rule, const EntryFields& entry, const platform::LocalTime& from) {
  return rule.NeverInAnyDay() || NoDateInAnyMonth(rule) ||
         NoYearFrom(entry.lists.year, from.year);
}

}  // namespace

std::vector<Start> NextStarts(const EntryFields& entry, const platform::LocalTime& from,
                              int count) {
  EntryRule rule(entry);
  if (count <= 0 || NeverAtAll(rule, entry, from)) return {};
  Gatherer gather(rule, TrueMinuteOf(from), count);
  Search(rule, entry, from, gather);
  return gather.Result();
}

bool EverStarts(const EntryFields& entry, const platform::LocalTime& from) {
  EntryRule rule(entry);
  if (NeverAtAll(rule, entry, from)) return false;
  Gatherer gather(rule, TrueMinuteOf(from), 1, true);
  Search(rule, entry, from, gather);
  return gather.Found();
}
