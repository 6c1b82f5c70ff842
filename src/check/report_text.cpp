/*
 * Renders the report as text for people: a status line and the settings file, then either the
 * refusal or the missing file and nothing more, or else the velmoran's own settings, one block per
 * entry, the walk summary and the warnings. Each helper returns whole lines ending in a newline,
 * so ReportText only joins them in order.
 */
#include <cstdio>

#include "check/log_status.h"
#include "check/report.h"
#include "text/strings.h"
#include "platform/files.h"
#include "launcher/matching.h"
#include "settings/schema.h"

namespace {

std::string OwnSettingsText(const Report& r) {
  char period[64];
  std::snprintf(period, sizeof period, "%g seconds", r.interval_seconds);
  // The period is the settled interval, with the written text beside it; a refused log is named
  // with its reason before the log its lines go to, and the limit shows in whole MiB by a 20-bit
  // shift, so 10485760 bytes reads 10 MiB.
  return "CheckPeriod: " + std::string(period) +
         (r.check_period.empty() ? " (written at the first start)"
                                 : " (written: " + r.check_period + ")") +
         "\nLog: " +
         (r.log_refused.empty()
              ? std::string()
              : r.log_refused + " is refused (" + r.log_refusal + "); its lines go to ") +
         (r.log.empty() ? std::string("no log") : r.log) +
         (r.log.empty() || r.log_readable ? "" : " (cannot be read)") +
         (r.log.empty() ? ""
          : r.log_limit == 0
              ? " (never moved aside)"
              : " (moved aside to " + r.log + platform::kAsideSuffix + " past " +
                    std::to_string(r.log_limit >> 20) + " MiB)") +
         "\nCatchUp: " +
         (r.catch_up ? "on: an entry missed while velmoran could not look starts once"
                     : "off: an entry missed while velmoran could not look is logged as Missed") +
         "\n\n";
}

std::string WhatStartsText(const EntryReport& e) {
  // An empty file_state means Program is blank and kItself means the entry names velmoran; any
  // other state is printed after the file.
  if (e.file_state.empty()) return "  Program is blank: never starts\n";
  if (e.file_state == kItself) return "  never starts: it is velmoran itself\n";
  return "  starts " + e.file + " (" + e.file_state + ")" +
         (e.arguments.empty() ? std::string(" with no arguments")
                              : " with arguments " + e.arguments) +
         "\n";
}

std::string AtText(const EntryReport& e, const platform::LocalTime& at) {
  if (e.refusal.empty()) return "  starts at " + MinuteText(at) + "\n";
  // A refusal by the Program key means there was no file to start, rather than a time field
  // refusing the minute.
  return "  not at " + MinuteText(at) + ": " +
         (e.refusal == kEntryProgramKey ? std::string("no file to start")
                                        : e.refusal + " refuses it") +
         "\n";
}

std::string NextText(const EntryReport& e) {
  // A missing file or a folder is told in place of times, since velmoran skips the entry while it
  // lasts.
  if (e.file_state == "missing" || e.file_state == "a folder") {
    return "  next starts: none while " + e.file +
           (e.file_state == "a folder" ? " is a folder" : " is missing") +
           ": velmoran skips the entry\n";
  }
  if (e.next.empty()) return "  next starts: never\n";
  std::string out = "  next starts:";
  for (const Start& s : e.next) {
    out += " " + StartText(s) + (s.note.empty() ? "" : " (" + s.note + ")") + ";";
  }
  // The last ";" becomes the line end: " A; B;" ends as " A; B" and a newline.
  out.back() = '\n';
  return out;
}

std::string LastLinesText(const EntryReport& e, const Report& r) {
  // An unreadable log is named once, on the Log line.
  if (e.fields.program.empty() || r.log.empty() || !r.log_readable) return "";
  // When only the log's last part was read, "none" is limited to that part: with kLogTail at 8 MiB
  // it reads none in the log's last 8 MiB.
  const std::string none =
      r.log_whole ? "none in the log"
                  : "none in the log's last " + std::to_string(kLogTail >> 20) + " MiB";
  std::string out = "  last start: " + Printable(e.last_start.value_or(none)) +
                    "\n  last problem: " + Printable(e.last_problem.value_or(none)) + "\n";
  // The failed run's output lines are indented under a bar, after the two log lines.
  for (const std::string& line : e.last_output) out += "    | " + Printable(line) + "\n";
  return out;
}

std::string EntryText(const EntryReport& e, const Report& r) {
  std::string out = "[" + e.section + "]\n";
  for (const TimeField& field : kTimeFields) {
    const std::string& value = e.fields.lists.*field.text;
    // Only time fields with a written value are shown.
    if (!value.empty()) out += "  " + std::string(field.key) + "=" + value + "\n";
  }
  out += WhatStartsText(e);
  if (r.at) out += AtText(e, *r.at);
  out += NextText(e);
  out += LastLinesText(e, r);
  for (const std::string& note : e.notes) out += "  note: " + note + "\n";
  return out;
}

std::string WalkText(const Report& r) {
  // list_full picks the reason the walk stops: a section past the list's room, or a missing one.
  std::string out = "\nThe walk stops at [" + r.walk_stops_at + "], " +
                    (r.list_full ? "past the room of the section list; it and every later entry "
                                   "are never read."
                                 : "which is missing.");
  if (!r.never_read.empty()) {
    out += " Never read:";
    for (const std::string& n : r.never_read) out += " [" + n + "]";
  }
  out += "\n";
  if (r.at) {
    out += "\nAt " + MinuteText(*r.at) + ":";
    bool any = false;
    for (const EntryReport& e : r.entries) {
      // With --at, the entries with no refusal are those listed as starting at that minute.
      if (e.refusal.empty()) out += " [" + e.section + "]", any = true;
    }
    out += any ? " would start\n" : " nothing would start\n";
  }
  return out;
}

std::string WarningsText(const Report& r) {
  // The count is singular for one warning; a fix line is printed only when the warning has one.
  std::string out = r.warnings.empty() ? "\nNo warnings.\n"
                                       : "\n" + std::to_string(r.warnings.size()) +
                                             (r.warnings.size() == 1 ? " warning:\n" : " warnings:\n");
  for (const Warning& w : r.warnings)
    out += "  " + w.where + ": " + w.problem + "\n" +
           (w.fix.empty() ? "" : "      fix: " + w.fix + "\n");
  return out;
}

}  // namespace

std::string ReportText(const Report& r) {
  // A process id is shown only when positive; a running velmoran with an unknown id shows as
  // running.
  std::string out = std::string("velmoran: ") +
                    (!r.running ? "not running"
                     : r.pid > 0 ? "running (process " + std::to_string(r.pid) + ")"
                                 : std::string("running")) +
                    "\nSettings file: " + r.settings_path + "\n";
  if (r.settings_path != r.default_path)
    out += "  (redirected by IniFile in " + r.default_path + ")\n";
  if (!r.refusal.empty()) {
    return out + "  velmoran refuses " + r.refused + ": " + r.refusal +
           "\n  fix: " + r.refusal_fix + "\n";
  }
  if (!r.readable) return out + "  cannot be read: there is no such file\n";
  out += OwnSettingsText(r);
  for (const EntryReport& e : r.entries) out += EntryText(e, r);
  return out + WalkText(r) + WarningsText(r);
}
