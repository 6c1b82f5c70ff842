// Everything velmoran-check says about one settings file, gathered before it
// is printed, as text for people or JSON for scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher/schedule.h"
#include "check/warning.h"
#include "launcher/clock_rule.h"
#include "platform/clock.h"

// How much of an Output file is read from its end, and how many of a
// failed run's last lines are shown.
constexpr std::size_t kOutputTail = 64u << 10;
constexpr std::size_t kOutputLines = 5;

// The file state of an entry that names velmoran, which never starts itself.
constexpr char kItself[] = "velmoran itself";

struct EntryReport {
  std::string section;
  EntryFields fields;
  std::string file;
  std::string arguments;
  std::string file_state;  // "exists", "missing", "a folder", kItself, or "" with no Program
  std::vector<Start> next;
  std::vector<std::string> notes;  // what the coming clock changes do to it
  std::string refusal;             // with --at: the first field that refuses, "" if it starts
  // The log's latest Started line for its Program value, and its latest
  // Failed, Ended, Missed or Skipped line, as the log wrote them.
  std::optional<std::string> last_start;
  std::optional<std::string> last_problem;
  // Output=, as velmoran resolves it ("" for none), and when the last
  // problem is a run that ended badly, that run's last lines of output.
  std::string output;
  std::vector<std::string> last_output;
};

struct Report {
  bool running = false;       // whether a velmoran runs on the file in effect now
  long pid = 0;               // its process id, 0 when unknown
  std::string executable;     // the velmoran whose settings these are
  std::string default_path;   // its default settings file
  std::string settings_path;  // the file in effect
  bool readable = false;
  std::string refused;       // the file velmoran refuses, if it refuses one
  std::string refusal;       // and why, as the log says it
  std::string refusal_fix;   // what to do about it
  std::string check_period;  // as written
  double interval_seconds = 0;
  std::string log;  // "" for no log
  std::string log_refused;  // the log LogFile names, when velmoran refuses it
  std::string log_refusal;  // and why
  std::uint64_t log_limit = 0;  // bytes past which it is moved aside; 0 for never
  bool log_readable = false;
  bool log_whole = true;  // false when only the log's last part was read
  bool catch_up = false;  // CatchUp=1
  std::vector<EntryReport> entries;
  std::string walk_stops_at;  // the first number without a section
  bool list_full = false;     // it has one, past the room of the section list
  std::vector<std::string> never_read;
  std::vector<Warning> warnings;
  std::vector<ClockChange> clock_changes;  // the zone's, in the coming year
  std::optional<platform::LocalTime> at;
};

// Reads the settings of the velmoran at that executable path as velmoran
// would, and checks them. now is where the next starts are counted from.
Report BuildReport(const std::string& executable, const platform::LocalTime& now, int next_count,
                   const std::optional<platform::LocalTime>& at);

std::string ReportText(const Report& report);
std::string ReportJson(const Report& report);
