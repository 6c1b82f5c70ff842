/*
 * Holds one start entry's fields and answers which moments they accept. Each list is read from the
 * settings file only the first time it is asked for, tracked by bits in unread_. Prepare turns
 * every list except the year's into a bitset over its range, and the day, hour and minute
 * questions answer from those bitsets.
 */
#include "launcher/entry_rules.h"

#include "launcher/matching.h"
#include "settings/ini.h"

EntryFields ReadEntry(const std::string& section, const std::string& path) {
  // Read as the walk reads them, all of them.
  EntryRule rule(section, path);
  EntryFields e;
  for (const TimeField& field : kTimeFields) e.lists.*field.text = rule.List(field);
  e.program = rule.Program();
  return e;
}

EntryRule::EntryRule(std::string section, std::string path)
    : section_(std::move(section)), path_(std::move(path)), unread_((2u << kRows) - 1) {}

const std::string& EntryRule::List(const TimeField& field) {
  // The bit is the field's position in kTimeFields, so field must be an element of that array
  // itself.
  const unsigned bit = 1u << (&field - kTimeFields);
  if (unread_ & bit) {
    unread_ &= ~bit;
    entry_.lists.*field.text = IniRead(section_, field.key, path_);
  }
  return entry_.lists.*field.text;
}

const std::string& EntryRule::Program() {
  const unsigned bit = 1u << kRows;
  if (unread_ & bit) {
    unread_ &= ~bit;
    entry_.program = IniReadPath(section_, kEntryProgramKey, path_);
  }
  return entry_.program;
}

void EntryRule::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  static_assert(sizeof kTimeFields / sizeof kTimeFields[0] == kRows, "one row per field");
  // Starts past kYear: years do not fit 60 bits and are answered one at a time by AcceptsYear.
  for (int row = kMonth; row < kRows; ++row) {
    const TimeField& field = kTimeFields[row];
    const std::string& list = List(field);
    for (int n = field.lowest; n <= field.highest; ++n) {
      accepts_[row][static_cast<std::size_t>(n)] = ListMatches(list, ItemText(field, n));
    }
  }
}

bool EntryRule::Accepted(Row row, int value) {
  Prepare();
  // Values outside 0 to 59 are refused.
  return value >= 0 && value < 60 && accepts_[row][static_cast<std::size_t>(value)];
}

bool EntryRule::FixedTime() {
  Prepare();
  const TimeField& hour = kTimeFields[kHour];
  const TimeField& minute = kTimeFields[kMinute];
  // Fixed only when both ranges are short of full: an Hour list that accepts all 24 hours leaves
  // the entry open.
  return static_cast<int>(accepts_[kHour].count()) < hour.highest - hour.lowest + 1 &&
         static_cast<int>(accepts_[kMinute].count()) < minute.highest - minute.lowest + 1;
}

bool EntryRule::NeverInAnyDay() {
  Prepare();
  return accepts_[kHour].none() || accepts_[kMinute].none() || accepts_[kDay].none();
}

bool EntryRule::AcceptsYear(int year) {
  // Only the last year asked is kept, so asking the same year again reads nothing.
  if (year != year_asked_) {
    year_asked_ = year;
    year_accepted_ = ListMatches(List(kTimeFields[kYear]), std::to_string(year));
  }
  return year_accepted_;
}

bool EntryRule::AcceptsDay(int year, int month, int day, int weekday) {
  return Accepted(kMonth, month) && Accepted(kDate, day) && Accepted(kDay, weekday) &&
         AcceptsYear(year);
}

bool EntryRule::Accepts(const platform::LocalTime& t) {
  // Unprepared, the lists are read in walk order and reading stops at the first field that
  // refuses.
  if (prepared_) {
    return AcceptsHour(t.hour) && AcceptsMinute(t.minute) &&
           AcceptsDay(t.year, t.month, t.day, t.weekday);
  }
  return FirstRefusingField(MakeClockFields(t),
                            [this](const TimeField& field) { return List(field); }) == nullptr;
}
