#include <cstdio>

#include "check/report.h"
#include "launcher/matching.h"
#include "settings/schema.h"

std::string ReportText(const Report& r) {
  std::string out = "Settings file: " + r.settings_path + "\n";
  if (r.settings_path != r.default_path)
    out += "  (redirected by IniFile in " + r.default_path + ")\n";
  if (!r.refusal.empty()) {
    return out + "  velmoran refuses " + r.refused + ": " + r.refusal +
           "\n  fix: " + r.refusal_fix + "\n";
  }
  if (!r.readable) return out + "  cannot be read: there is no such file\n";
  char period[64];
  std::snprintf(period, sizeof period, "%g seconds", r.interval_seconds);
  out += "CheckPeriod: " + std::string(period) +
         (r.check_period.empty() ? " (written at the first start)"
                                 : " (written: " + r.check_period + ")") +
         "\n";
  out += "Log: " + (r.log.empty() ? std::string("no log") : r.log) + "\n";
  out += std::string("CatchUp: ") +
         (r.catch_up ? "on: an entry missed while velmoran could not look starts once"
                     : "off: an entry missed while velmoran could not look is logged as Missed") +
         "\n\n";
  for (const EntryReport& e : r.entries) {
    out += "[" + e.section + "]\n";
    for (const TimeField& field : kTimeFields) {
      const std::string& value = e.fields.lists.*field.text;
      if (!value.empty()) out += "  " + std::string(field.key) + "=" + value + "\n";
    }
    if (e.file_state.empty()) {
      out += "  Program is blank: never starts\n";
    } else if (e.file_state == kItself) {
      out += "  never starts: it is velmoran itself\n";
    } else {
      out += "  starts " + e.file + " (" + e.file_state + ")" +
             (e.arguments.empty() ? std::string(" with no arguments")
                                  : " with arguments " + e.arguments) +
             "\n";
    }
    if (r.at) {
      out += e.refusal.empty()
                 ? "  starts at " + MinuteText(*r.at) + "\n"
                 : "  not at " + MinuteText(*r.at) + ": " +
                       (e.refusal == kEntryProgramKey ? std::string("no file to start")
                                                      : e.refusal + " refuses it") +
                       "\n";
    }
    if (e.next.empty()) {
      out += "  next starts: never\n";
    } else {
      out += "  next starts:";
      for (std::size_t i = 0; i < e.next.size(); ++i) {
        const std::string& note = i < e.next_notes.size() ? e.next_notes[i] : "";
        out += " " + MinuteText(e.next[i]) + (note.empty() ? "" : " (" + note + ")") + ";";
      }
      out.back() = '\n';
    }
  }
  out += "\nThe walk stops at [" + r.walk_stops_at + "], which is missing.";
  if (!r.never_read.empty()) {
    out += " Never read:";
    for (const std::string& n : r.never_read) out += " [" + n + "]";
  }
  out += "\n";
  if (r.at) {
    out += "\nAt " + MinuteText(*r.at) + ":";
    bool any = false;
    for (const EntryReport& e : r.entries) {
      if (e.refusal.empty()) out += " [" + e.section + "]", any = true;
    }
    out += any ? " would start\n" : " nothing would start\n";
  }
  out += r.warnings.empty() ? "\nNo warnings.\n"
                            : "\n" + std::to_string(r.warnings.size()) + " warnings:\n";
  for (const Warning& w : r.warnings)
    out += "  " + w.where + ": " + w.problem + "\n      fix: " + w.fix + "\n";
  return out;
}
