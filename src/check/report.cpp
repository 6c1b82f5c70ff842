/*
 * Builds the whole report for one velmoran: it finds the settings file in effect and whether a
 * velmoran holds it, and stops at a refused or missing file before any checking. Otherwise it
 * checks the velmoran's own section, then the raw text's unclosed headers, then the section names
 * and each entry the numbered walk reaches. The entries must exist before ReadLogStatus fills
 * their last log lines, and last_problem must be set before LastOutput reads an Output file, so
 * the last steps of BuildReport keep their order.
 */
#include "check/report.h"

#include <algorithm>
#include <cstring>

#include "check/field_checks.h"
#include "check/lint_entry.h"
#include "check/log_status.h"
#include "check/raw_text.h"
#include "log/events.h"
#include "log/log.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/profile.h"
#include "settings/check_period.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/ascii.h"
#include "text/strings.h"

namespace {

// The last lines (at most kOutputLines) a run that ended badly wrote to its
// Output: those after its last header line, when the log's last problem
// of the entry is such an end.
std::vector<std::string> LastOutput(const EntryReport& e) {
  // Lines come only for an entry with an Output whose last problem reads as an Ended event; any
  // other case gives none.
  std::vector<std::string> lines;
  if (e.output.empty() || !e.last_problem) return lines;
  const std::optional<EventLine> problem = ReadEventLine(*e.last_problem);
  if (!problem || problem->event != Event::kEnded) return lines;
  std::string text;
  std::uint64_t size = 0;
  if (!platform::ReadFileTail(e.output, kOutputTail, text, size)) return lines;
  // From the end: the last run's Ended line of this value, then its lines
  // back to its header.
  bool in_run = false;
  // Header lines of other Program values are passed over. An Ended header of this value starts the
  // collecting and clears what was gathered, and a Started header of this value met while
  // collecting is the run's start and ends the walk.
  ForEachLineFromEnd(text, [&](std::string_view line) {
    if (line.substr(0, std::strlen(kOutputHeader)) == kOutputHeader) {
      const std::optional<EventLine> read = ReadEventLine(line);
      if (!read || read->value != e.fields.program) return true;
      if (in_run && read->event == Event::kStarted) return false;
      if (read->event == Event::kEnded) {
        in_run = true;
        lines.clear();
      }
      return true;
    }
    // Lines are met last first, so each goes to the front to keep the file's order; once
    // kOutputLines are held the earlier ones are dropped, so a run that wrote lines a to h keeps d
    // to h.
    if (in_run && lines.size() < kOutputLines) lines.emplace(lines.begin(), line);
    return true;
  });
  return lines;
}

void CheckOwnSection(const std::string& own, Report& report) {
  const std::string& path = report.settings_path;
  report.check_period = IniRead(own, kCheckPeriodKey, path);
  const std::string settled = SettledCheckPeriod(report.check_period);
  report.interval_seconds = TimerInterval(CheckPeriodSeconds(settled)) / 1000.0;
  // velmoran writes back the bound a period beyond it is kept to.
  if (!report.check_period.empty() && settled != report.check_period) {
    report.warnings.push_back({"[" + own + "] " + kCheckPeriodKey,
                               "\"" + report.check_period + "\" is not a number from " +
                                   std::to_string(kCheckPeriodLowest) + " to " +
                                   std::to_string(kCheckPeriodHighest) + "; velmoran corrects it",
                               std::string(kCheckPeriodKey) + "=" + settled});
  }
  report.log = LogPathOf(report.executable);
  // The log velmoran writes, judged as velmoran judges it: a log it
  // refuses is named, not read (anyone could have written what it holds),
  // and its lines are where velmoran puts them instead.
  if (!report.log.empty()) report.log_refusal = platform::LogRefusal(report.log);
  // A refused log moves to log_refused. The default log takes its place only if it is a different
  // path and is not refused itself; otherwise log is "" and ReadOneLog reads nothing.
  if (!report.log_refusal.empty()) {
    report.log_refused = report.log;
    const std::string fallback = DefaultLogPathOf(report.executable);
    report.log =
        fallback != report.log_refused && platform::LogRefusal(fallback).empty() ? fallback : "";
  }
  const std::string limit = IniRead(own, kLogLimitKey, path);
  // log_limit comes from the executable through LogLimitOf; the warning judges only the text
  // written here.
  report.log_limit = LogLimitOf(report.executable);
  if (!LogLimitKnown(limit)) {
    report.warnings.push_back({"[" + own + "] " + kLogLimitKey,
                               "\"" + limit + "\" is not a whole number of MiB from 0 to " +
                                   std::to_string(kLogLimitHighestMiB) + "; velmoran uses " +
                                   std::to_string(kLogLimitDefaultMiB),
                               std::string(kLogLimitKey) + "=" +
                                   std::to_string(kLogLimitDefaultMiB)});
  }
  report.catch_up = CatchUpOn(IniRead(own, kCatchUpKey, path));
  // Only a redirected file is checked for IniFile: the redirection is followed once, so a
  // different path named here is warned of and never followed.
  if (report.settings_path != report.default_path) {
    const std::string again = IniReadPath(own, kIniFileKey, path);
    if (!again.empty() && again != path) {
      report.warnings.push_back(
          {"[" + own + "] " + kIniFileKey,
           "this file is already the redirected one; its IniFile (" + again +
               ") is not followed again",
           "remove IniFile here, or point the first file's IniFile at " + again});
    }
  }
}

void CheckSections(Report& report, const platform::LocalTime& now, int next_count,
                   const ini::ProfileIndex* raw) {
  const std::string& path = report.settings_path;
  const std::vector<std::string> names = IniSectionNames(path);
  std::vector<std::string> seen;
  for (const std::string& name : names) {
    // Each repeat adds one warning, so a name written three times gives two.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      report.warnings.push_back({"[" + name + "]", "appears more than once: only the first is read",
                                 "merge the later [" + name + "] into the first"});
    }
    seen.push_back(name);
    // A numbered name with a leading zero gets its plain number as the fix: [07] -> [7].
    if (IsNumber(name) && ascii::HasLeadingZero(name)) {
      report.warnings.push_back({"[" + name + "]", "numbers with a leading zero are not entries",
                                 "[" + name + "] -> [" + std::to_string(std::stoi(name)) + "]"});
    }
  }
  const int n = ForEachEntry(path, [&](const std::string& section) {
    LintEntry(section, path, now, next_count, raw, report);
  });
  // n is where the walk stopped; list_full says its section exists but lies past the list's room,
  // and it is only tested for n up to kLastEntryNumber.
  report.walk_stops_at = std::to_string(n);
  report.list_full = n <= kLastEntryNumber && IniSectionBeyondList(report.walk_stops_at, path);
  if (report.list_full) {
    report.warnings.push_back({"[" + report.walk_stops_at + "]",
                               "the list of section names is full at " + std::to_string(kListRoom) +
                                   " characters: velmoran never reads this entry or any later one",
                               "use fewer sections, or spread the entries over two velmorans"});
  }
  for (const std::string& name : names) {
    // Any plain numbered name above n is never read: with [1], [2] and [4], the walk stops at [3]
    // and [4] is warned of.
    if (IsNumber(name) && !ascii::HasLeadingZero(name) && std::stol(name) > n) {
      report.never_read.push_back(name);
      report.warnings.push_back(
          {"[" + name + "]",
           "is never read: the walk stops at [" + report.walk_stops_at + "], which is missing",
           "number the entries without gaps"});
    }
  }
}

}  // namespace

Report BuildReport(const std::string& executable, const platform::LocalTime& now, int next_count,
                   const std::optional<platform::LocalTime>& at) {
  Report report;
  report.executable = executable;
  report.at = at;
  report.default_path = DefaultSettingsPathOf(executable);
  report.settings_path = IniPathOf(executable);
  // A holder of 0 means no velmoran runs; a positive one is its process id, and any other nonzero
  // value means running with the id unknown.
  const long holder = platform::ClaimHolder(report.settings_path);
  report.running = holder != 0;
  report.pid = holder > 0 ? holder : 0;
  // velmoran uses neither file when the first is refused.
  const RefusedFile refused = RefusedSettingsOf(executable);
  // The coming year's clock changes are gathered before the refusal return, so even a refused
  // report carries them.
  report.clock_changes = ClockChangesFrom(now.utc, 366);
  if (refused.why) {
    report.refused = refused.path;
    report.refusal = platform::RefusalText(refused.why);
    report.refusal_fix = platform::RefusalFix(refused.why);
    return report;
  }
  // readable means only that the file in effect exists as an ordinary file; without it nothing is
  // checked.
  report.readable = platform::OrdinaryFileExists(report.settings_path);
  if (!report.readable) return report;
  CheckOwnSection(OwnSectionNameOf(executable), report);
  // A null index leaves out the unclosed-header warnings and reaches each entry's lint as null.
  const std::unique_ptr<const ini::ProfileIndex> raw = ReadRawSettings(report.settings_path);
  if (raw != nullptr) {
    for (const Warning& w : UnclosedHeaders(raw->text)) report.warnings.push_back(w);
  }
  CheckSections(report, now, next_count, raw.get());
  const LogStatus log = ReadLogStatus(report.log, report.entries);
  for (EntryReport& e : report.entries) e.last_output = LastOutput(e);
  report.log_readable = log.readable;
  report.log_whole = log.whole;
  return report;
}
