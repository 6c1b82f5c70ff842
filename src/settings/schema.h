// The settings file's rules, in one place: the keys, CheckPeriod's default
// and bounds, the room a value is read into, the start entries and their six
// time fields. velmoran and velmoran-check both read them from here.
#pragma once

#include <cstdint>
#include <string>

#include "settings/ini.h"

// The own section's keys.
constexpr char kOwnProgramKey[] = "Program";  // velmoran's own path, for its log lines
constexpr char kIniFileKey[] = "IniFile";
constexpr char kLogFileKey[] = "LogFile";
constexpr char kCheckPeriodKey[] = "CheckPeriod";
// "1": an entry whose minutes passed while velmoran could not look (a
// sleep, a clock set forward) starts once when it can, instead of a Missed
// line. Never written by velmoran.
constexpr char kCatchUpKey[] = "CatchUp";
// Whether a CatchUp value turns catching up on: "1", blanks around it aside.
bool CatchUpOn(const std::string& value);

// The log's size in MiB past which it is moved aside to "<log>.1" and
// begun anew; 0 for never. Read only, never written by velmoran.
constexpr char kLogLimitKey[] = "LogLimit";
constexpr std::uint64_t kLogLimitDefaultMiB = 8;
constexpr std::uint64_t kLogLimitHighestMiB = 1u << 20;
// The limit in bytes a LogLimit value gives: whole MiB from 0 to the
// highest; the default for an empty value or any other.
std::uint64_t LogLimitBytes(const std::string& value);
// Whether velmoran reads the value as written (empty, or such a number).
bool LogLimitKnown(const std::string& value);

// An entry's key for what it starts. It shares its name with the own
// section's, but not its meaning.
constexpr char kEntryProgramKey[] = "Program";

// What an entry does at a due minute while the program it last started
// still runs: kIfRunningStart (also for a missing or empty key, and for any
// value but these two) starts another copy; kIfRunningSkip does not.
constexpr char kIfRunningKey[] = "IfRunning";
constexpr char kIfRunningStart[] = "start";
constexpr char kIfRunningSkip[] = "skip";
// Whether the value says skip: blanks around it and letter case do not
// count, as in the time fields' names.
bool IfRunningSkips(const std::string& value);
// Whether velmoran reads the value as written: empty, start or skip.
bool IfRunningKnown(const std::string& value);

// An entry's working folder ("Start in"): its program starts there. A
// relative one is taken from the settings file's folder; without it, the
// folder that holds the program.
constexpr char kFolderKey[] = "Folder";

// A file an entry's program writes its standard output and error into,
// appended, after a header line of velmoran's for each run. A relative one
// is taken from the settings file's folder. Past kOutputLimit it is moved
// aside to "<file>.1" before the next start.
constexpr char kOutputKey[] = "Output";
constexpr std::uint64_t kOutputLimit = 1u << 20;
// The header line before each run's output begins with this.
constexpr char kOutputHeader[] = "--- ";

// How long an entry's program may run, in whole minutes: one still running
// that long after its start is stopped, with what it started. 0 (also for
// a missing, empty or bad value) is no limit.
constexpr char kTimeoutKey[] = "Timeout";
constexpr int kTimeoutLongest = 10080;  // a week
int TimeoutMinutes(const std::string& value);
// Whether velmoran reads the value as written: empty, or 1 to the longest.
bool TimeoutKnown(const std::string& value);
// The valid value nearest a bad one, for velmoran-check's fix; "" if none.
std::string ClosestTimeout(const std::string& value);

// Seconds between looks at the clock.
constexpr int kCheckPeriodDefault = 35;
constexpr int kCheckPeriodLowest = 1;
constexpr int kCheckPeriodHighest = 59;

// A value is read into this room, so it is cut to one character less.
// Paths are read whole instead (IniReadPath).
constexpr std::uint32_t kValueRoom = 255;
constexpr std::uint32_t kLongestValue = kValueRoom - 1;

// The walk never goes past this entry number, whatever the file holds.
constexpr int kLastEntryNumber = 32767;

// The room the lists of section and key names are read into. A name the
// room cuts is not in the list: with about 6,770 numbered sections the
// list of section names is full, and the walk can go no further.
constexpr std::uint32_t kListRoom = 32767;

// The six texts an entry's time fields are matched against, one per field:
// the present moment's (ClockFields proper), or an entry's lists in the same
// shape.
struct ClockFields {
  std::string year;
  std::string month;
  std::string date;
  std::string day;
  std::string hour;
  std::string minute;
};

// What a field's items are: a year, a month's or a weekday's English name,
// or a number from lowest to highest.
enum class FieldItems { kYear, kMonthName, kWeekdayName, kNumber };

// The six time fields in the order the walk tests them: the key in the
// settings file, the text of the moment its list is matched against, and
// what its items may be (names are numbered from lowest to highest too).
struct TimeField {
  const char* key;
  std::string ClockFields::*text;
  FieldItems items;
  int lowest;
  int highest;
};
extern const TimeField kTimeFields[6];

// Calls visit(section) for the entries "1", "2", ... of the settings file
// at path ("" for the file in effect) in order, and stops at the first
// number without a section. Returns that number.
template <typename Visit>
int ForEachEntry(const std::string& path, Visit visit) {
  int n = 1;
  for (; n <= kLastEntryNumber; ++n) {
    const std::string section = std::to_string(n);
    if (!IniSectionExists(section, path)) break;
    visit(section);
  }
  return n;
}
