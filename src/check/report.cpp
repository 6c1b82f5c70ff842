#include "check/report.h"

#include <algorithm>
#include <cstdio>

#include "app/check_period.h"
#include "check/closest_name.h"
#include "check/field_checks.h"
#include "check/raw_text.h"
#include "launcher/calendar.h"
#include "launcher/entry_rules.h"
#include "launcher/launch_entry.h"
#include "launcher/matching.h"
#include "platform/access.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "settings/text.h"

namespace {

// The keys velmoran reads in an entry: the six time fields, then what it
// starts.
std::vector<std::string> EntryKeys() {
  std::vector<std::string> keys;
  for (const TimeField& field : kTimeFields) keys.push_back(field.key);
  keys.push_back(kEntryProgramKey);
  return keys;
}

void CheckProgram(const std::string& where, const std::string& executable,
                  const std::string& raw_value, EntryReport& entry, std::vector<Warning>& out) {
  const std::string value = entry.fields.program;
  if (TrimSpaces(value).empty()) {
    out.push_back(
        {where + " Program", "blank: this entry never starts", "Program=<the file to start>"});
    return;
  }
  const ProgramParts parts = SplitProgram(value);
  entry.file = parts.file;
  entry.arguments = parts.arguments;
  if (platform::RootOf(parts.file).empty()) {
    out.push_back({where + " Program",
                   parts.file + " is a relative name: velmoran looks for it in its own working "
                                "folder, which depends on how it was started, not in this one",
                   "write the full path"});
  }
  if (platform::SameFile(parts.file, executable)) {
    entry.file_state = kItself;
    out.push_back({where + " Program", "names velmoran itself, which it never starts",
                   "name another program"});
    return;
  }
  const bool exists = platform::OrdinaryFileExists(parts.file);
  entry.file_state = exists                               ? "exists"
                     : platform::FolderExists(parts.file) ? "a folder"
                                                          : "missing";
  // Quotes around the whole value, as written, are removed when it is read,
  // and the path is then split at its first blank.
  if (value.find(' ') != std::string::npos && raw_value == '"' + value + '"') {
    out.push_back({where + " Program",
                   "the quotes around the whole value are removed when it is read, so it is "
                   "split at the first blank and " +
                       parts.file + (exists ? " is started instead" : " does not exist"),
                   "put an argument after the closing quote, or write the path in its short form"});
    return;
  }
  if (exists) {
    if (!platform::CanOpen(parts.file)) {
      out.push_back(
          {where + " Program",
           parts.file + " is neither a program to run nor a document with a program to open it",
           "make it executable, or install an opener for its type"});
    }
    return;
  }
  out.push_back({where + " Program",
                 parts.file +
                     (entry.file_state == "a folder" ? " is a folder" : " does not exist") +
                     ": the entry is skipped",
                 "name an existing file"});
}

std::string ClockText(std::int64_t local_minute) {
  return MinuteText(LocalAtMinute(local_minute)).substr(11, 5);
}

// An entry with a start in an hour the clock skips or repeats in the
// coming year: said, with what velmoran will do then.
void WarnOfClockChanges(const std::string& where, const EntryFields& fields,
                        const std::vector<ClockChange>& changes, std::vector<Warning>& out) {
  EntryRule rule(fields);
  for (const ClockChange& change : changes) {
    const bool skips = change.after > change.before;
    const std::int64_t from = (change.utc + std::min(change.before, change.after)) / 60;
    const std::int64_t to = (change.utc + std::max(change.before, change.after)) / 60;
    std::int64_t hit = from;
    while (hit < to && !rule.Accepts(LocalAtMinute(hit))) ++hit;
    if (hit == to) continue;
    const std::string day = MinuteText(LocalAtMinute(hit)).substr(0, 10);
    const std::string span = ClockText(from) + " to " + ClockText(to - 1);
    std::string what;
    if (skips) {
      what = rule.fixed_time() ? "velmoran starts it once, at " + ClockText(to)
                               : "it does not start in that hour";
    } else {
      what = rule.fixed_time() ? "velmoran starts it once" : "it starts in both";
    }
    out.push_back(
        {where, "on " + day + " the clock " + (skips ? "skips " : "repeats ") + span + ": " + what,
         "nothing to change if that suits; else keep its starts out of " + span});
  }
}

void CheckEntry(const std::string& section, const std::string& path, const platform::LocalTime& now,
                int next_count, const std::optional<platform::LocalTime>& at,
                const ini::ProfileIndex* raw, Report& report) {
  EntryReport entry;
  entry.section = section;
  entry.fields = ReadEntry(section, path);
  const std::string where = "[" + section + "]";
  for (const TimeField& field : kTimeFields) {
    const std::string& value = entry.fields.lists.*field.text;
    CheckField(where, field, value, report.warnings);
    if (IniReadPath(section, field.key, path).size() > value.size()) {
      report.warnings.push_back(
          {where + " " + field.key,
           "the value is cut at " + std::to_string(kLongestValue) + " characters when read",
           "shorten the list"});
    }
  }
  static const std::vector<std::string> keys = EntryKeys();
  std::vector<std::string> seen;
  for (const std::string& key : IniKeyNames(section, path)) {
    const std::string lower = LowerCase(key);
    if (std::find(seen.begin(), seen.end(), lower) != seen.end()) {
      report.warnings.push_back({where + " " + key, "appears more than once: the first one is read",
                                 "remove the later " + key});
      continue;
    }
    seen.push_back(lower);
    const bool known = std::any_of(
        keys.begin(), keys.end(), [&lower](const std::string& k) { return LowerCase(k) == lower; });
    if (!known) {
      report.warnings.push_back({where + " " + key, "is not a key velmoran reads",
                                 key + " -> " + ClosestName(key, keys)});
    }
  }
  CheckProgram(where, report.executable,
               raw != nullptr ? RawValue(*raw, section, kEntryProgramKey) : "", entry,
               report.warnings);
  entry.next = NextStarts(entry.fields, now, next_count, &entry.next_notes);
  WarnOfClockChanges(where, entry.fields, report.clock_changes, report.warnings);
  // The starts already found answer whether there is one at all.
  const bool never = (next_count > 0 ? entry.next : NextStarts(entry.fields, now, 1)).empty();
  if (!TrimSpaces(entry.fields.program).empty() && never) {
    report.warnings.push_back(
        {where, "its fields accept no moment from now on: it never starts",
         "see the warnings on its fields; all six must accept, Date and Day both"});
  }
  if (entry.file_state == kItself) entry.next.clear();
  if (at) {
    entry.refusal = FirstRefusal(entry.fields, *at);
    // All six may accept, and still nothing starts without an existing file.
    if (entry.refusal.empty() && entry.file_state != "exists") entry.refusal = kEntryProgramKey;
  }
  report.entries.push_back(entry);
}

void CheckOwnSection(const std::string& own, Report& report) {
  const std::string& path = report.settings_path;
  report.check_period = IniRead(own, kCheckPeriodKey, path);
  const double written = CheckPeriodSeconds(report.check_period);
  // velmoran writes back the bound a period beyond it is kept to.
  report.interval_seconds = TimerInterval(written) / 1000.0;
  if (!report.check_period.empty() &&
      (written < kCheckPeriodLowest || written > kCheckPeriodHighest)) {
    char fixed[32];
    std::snprintf(fixed, sizeof fixed, "%g", report.interval_seconds);
    report.warnings.push_back({"[" + own + "] " + kCheckPeriodKey,
                               "\"" + report.check_period + "\" is not a number from " +
                                   std::to_string(kCheckPeriodLowest) + " to " +
                                   std::to_string(kCheckPeriodHighest) + "; velmoran corrects it",
                               std::string(kCheckPeriodKey) + "=" + fixed});
  }
  // A missing LogFile is written at the first start; an empty one keeps no log.
  report.catch_up = TrimSpaces(IniRead(own, kCatchUpKey, path)) == "1";
  report.log = IniKeyExists(own, kLogFileKey, path)
                   ? TrimSpaces(IniReadPath(own, kLogFileKey, path))
                   : DefaultLogPathOf(report.executable);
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
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      report.warnings.push_back({"[" + name + "]", "appears more than once: only the first is read",
                                 "merge the later [" + name + "] into the first"});
    }
    seen.push_back(name);
    if (IsNumber(name) && name.size() > 1 && name[0] == '0') {
      report.warnings.push_back({"[" + name + "]", "numbers with a leading zero are not entries",
                                 "[" + name + "] -> [" + std::to_string(std::stoi(name)) + "]"});
    }
  }
  const int n = ForEachEntry(path, [&](const std::string& section) {
    CheckEntry(section, path, now, next_count, report.at, raw, report);
  });
  report.walk_stops_at = std::to_string(n);
  for (const std::string& name : names) {
    if (IsNumber(name) && name[0] != '0' && std::stol(name) > n) {
      report.never_read.push_back(name);
      report.warnings.push_back(
          {"[" + name + "]",
           "is never read: the walk stops at [" + report.walk_stops_at + "], which is missing",
           "number the entries without gaps"});
    }
  }
}

// A file others could have written is made the user's alone; anything else
// must become a file velmoran can read.
std::string RefusalFix(const std::string& why) {
  if (why.find("write") != std::string::npos || why.find("owned") != std::string::npos) {
    return "make the file and its folder yours (or root's) and writable by you alone: "
           "chown, and chmod go-w";
  }
  return "make it a settings file that velmoran can read";
}

}  // namespace

Report BuildReport(const std::string& executable, const platform::LocalTime& now, int next_count,
                   const std::optional<platform::LocalTime>& at) {
  Report report;
  report.executable = executable;
  report.at = at;
  report.default_path = DefaultSettingsPathOf(executable);
  report.settings_path = IniPathOf(executable);
  // velmoran uses neither file when the first is refused.
  report.refused = report.default_path;
  report.refusal = platform::ProfileFileRefusal(report.default_path);
  if (report.refusal.empty() && report.settings_path != report.default_path) {
    report.refused = report.settings_path;
    report.refusal = platform::ProfileFileRefusal(report.settings_path);
  }
  report.clock_changes = ClockChangesFrom(now.utc, 366);
  if (!report.refusal.empty()) {
    report.refusal_fix = RefusalFix(report.refusal);
    return report;
  }
  report.refused.clear();
  report.readable = platform::OrdinaryFileExists(report.settings_path);
  if (!report.readable) return report;
  const std::string exposure = platform::OthersMayWrite(report.settings_path);
  if (!exposure.empty()) {
    report.warnings.push_back({report.settings_path, exposure + ", so the entries may not be yours",
                               "let only yourself, the administrators and SYSTEM write the file "
                               "and its folder (Properties > Security)"});
  }
  CheckOwnSection(OwnSectionNameOf(executable), report);
  const std::unique_ptr<const ini::ProfileIndex> raw = ReadRawSettings(report.settings_path);
  if (raw != nullptr) {
    for (const Warning& w : UnclosedHeaders(raw->text)) report.warnings.push_back(w);
  }
  CheckSections(report, now, next_count, raw.get());
  return report;
}
