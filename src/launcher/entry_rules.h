// A start entry held in memory: its fields read once, and what they accept
// worked out once, for the walks that look at many minutes at a time (the
// minutes a sleeping machine missed, the hour a clock change skipped) and
// for velmoran-check's search of the next starts.
#pragma once

#include <bitset>
#include <map>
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

// An entry with both Hour and Minute restricted starts at fixed times:
// once in an hour the clock repeats, and after an hour the clock skips.
// An entry with either one open starts at each real minute that matches.
bool IsFixedTime(const std::string& hour_list, const std::string& minute_list);

// What each field accepts, worked out once through the list rule itself,
// so these answers agree with the walk's by construction.
class EntryRule {
 public:
  explicit EntryRule(const EntryFields& entry);

  bool Accepts(const platform::LocalTime& moment);
  bool fixed_time() const { return fixed_time_; }
  // Whether no moment at all can pass the hour, minute and weekday lists.
  bool NeverInAnyDay() const { return hours_.none() || minutes_.none() || weekdays_.none(); }
  bool AcceptsDay(int year, int month, int day, int weekday);
  bool AcceptsHour(int hour) const { return hours_[static_cast<std::size_t>(hour)]; }
  bool AcceptsMinute(int minute) const { return minutes_[static_cast<std::size_t>(minute)]; }

 private:
  bool AcceptsYear(int year);

  std::bitset<13> months_;   // 1 to 12
  std::bitset<32> dates_;    // 1 to 31
  std::bitset<8> weekdays_;  // 1 to 7
  std::bitset<24> hours_;
  std::bitset<60> minutes_;
  std::string year_list_;
  std::map<int, bool> years_;  // asked so far
  bool fixed_time_ = false;
};
