// A start entry held in memory: its fields read once, and what they accept,
// for the walks that look at many minutes at a time (the minutes a sleeping
// machine missed, the hour a clock change skipped) and for velmoran-check's
// search of the next starts.
#pragma once

#include <bitset>
#include <string>

#include "platform/clock.h"
#include "settings/schema.h"

// The fields of a start entry: its six lists, in the shape of the moment
// they are matched against (so kTimeFields names both), and its program.
struct EntryFields {
  ClockFields lists;
  std::string program;  // read whole
};

// Reads section of the settings file at path ("" for the file in effect).
EntryFields ReadEntry(const std::string& section, const std::string& path);

// What an entry's fields accept. A single moment is asked of the lists
// themselves, each read only when the fields before it accepted, as the
// walk reads them; the first question about a whole day, an hour or the
// entry's kind works out, through the same list rule, what each field
// accepts of its range (kTimeFields), so both answers agree by construction.
class EntryRule {
 public:
  explicit EntryRule(EntryFields entry) : entry_(std::move(entry)) {}
  // The entry in section of the file at path ("" for the file in effect),
  // its fields read as they are asked for.
  EntryRule(std::string section, std::string path);

  const std::string& List(const TimeField& field);
  const std::string& Program();
  bool Accepts(const platform::LocalTime& moment);
  // An entry with both Hour and Minute restricted starts at fixed times:
  // once in an hour the clock repeats, and after an hour the clock skips.
  // An entry with either one open starts at each real minute that matches.
  bool FixedTime();
  // Whether no moment at all can pass the hour, minute and weekday lists.
  bool NeverInAnyDay();
  bool AcceptsDay(int year, int month, int day, int weekday);
  bool AcceptsMonthDate(int month, int day) {
    return Accepted(kMonth, month) && Accepted(kDate, day);
  }
  bool AcceptsHour(int hour) { return Accepted(kHour, hour); }
  bool AcceptsMinute(int minute) { return Accepted(kMinute, minute); }
  // Works out what each field accepts now: worth it before many moments
  // are asked.
  void Prepare();

 private:
  // Rows of kTimeFields.
  enum Row { kYear, kMonth, kDate, kDay, kHour, kMinute, kRows };
  bool Accepted(Row row, int value);
  bool AcceptsYear(int year);

  std::string section_;
  std::string path_;
  unsigned unread_ = 0;  // a bit per row, and the Program's above them
  EntryFields entry_;
  bool prepared_ = false;
  std::bitset<60> accepts_[kRows];  // by value, for every row but the year's
  // The last year asked and its answer: a search asks year after year, a
  // walk one year at a time.
  int year_asked_ = -1;
  bool year_accepted_ = false;
};
