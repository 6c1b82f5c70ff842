#include "check/report.h"

#include <algorithm>
#include <cstdio>

#include "app/check_period.h"
#include "launcher/check_entries.h"
#include "launcher/launch_entry.h"
#include "launcher/matching.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "settings/text.h"

namespace {

// The keys velmoran reads in an entry: the six time fields, then "Program".
std::string EntryKey(int i) { return i < 6 ? kTimeFields[i].key : "Program"; }

bool IsNumber(const std::string& s) {
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edit distance, letter case ignored: how far a misspelling is from a name.
std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = FoldCase(a[i - 1]) == FoldCase(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

template <typename Name>
std::string Closest(const std::string& word, int first, int last, Name name) {
  std::string best;
  std::size_t best_distance = 1000;
  for (int n = first; n <= last; ++n) {
    const std::string candidate = name(n);
    const std::size_t d = Distance(word, candidate);
    if (d < best_distance) best_distance = d, best = candidate;
  }
  return best;
}

// The warnings for one time field, with the field as it should read.
void CheckField(const std::string& where, const char* key, const std::string& value,
                std::vector<Warning>& out) {
  if (value.empty() || LowerCase(value) == "all") return;
  const bool names = std::string(key) == "Month" || std::string(key) == "Day";
  const int low = std::string(key) == "Date" ? 1 : 0;
  const int high = std::string(key) == "Hour" ? 23 : std::string(key) == "Minute" ? 59 : 31;
  std::vector<std::string> fixed;
  std::vector<std::string> problems;
  for (const std::string& raw : ListItems(value)) {
    std::string item = TrimSpaces(raw);
    if (item != raw) problems.push_back("a blank next to a comma makes \"" + raw + "\" match nothing");
    if (item.empty()) {
      if (!raw.empty()) fixed.push_back(item);
      continue;
    }
    if (names) {
      const bool month = std::string(key) == "Month";
      const int count = month ? 12 : 7;
      auto name = [month](int n) { return month ? MonthToName(n) : WeekdayToName(n); };
      if (IsNumber(item)) {
        const int n = std::stoi(item);
        const std::string as_name = n >= 1 && n <= count ? name(n) : "";
        problems.push_back(std::string(month ? "months" : "weekdays") + " are English names, not numbers: \"" +
                           item + "\" matches nothing");
        item = as_name.empty() ? item : as_name;
      } else {
        bool known = false;
        for (int n = 1; n <= count; ++n) known = known || LowerCase(name(n)) == LowerCase(item);
        if (!known) {
          const std::string closest = Closest(item, 1, count, name);
          problems.push_back("\"" + item + "\" is no " + (month ? "month" : "weekday") + " name");
          item = closest;
        }
      }
    } else if (std::string(key) == "Year") {
      if (!IsNumber(item)) {
        problems.push_back("\"" + item + "\" is not a year");
      } else if (item[0] == '0') {
        problems.push_back("\"" + item + "\" has a leading zero and matches nothing");
        item = std::to_string(std::stoi(item));
      }
    } else if (!IsNumber(item)) {
      problems.push_back("\"" + item + "\" is not a number");
    } else {
      const int n = std::stoi(item);
      if (item.size() > 1 && item[0] == '0') {
        problems.push_back("\"" + item + "\" has a leading zero and matches nothing");
        item = std::to_string(n);
      }
      if (n < low || n > high) {
        problems.push_back(item + " is out of range (" + std::to_string(low) + " to " +
                           std::to_string(high) + ") and matches nothing");
      }
    }
    fixed.push_back(item);
  }
  std::string fix;
  for (const std::string& item : fixed) fix += (fix.empty() ? "" : ",") + item;
  for (const std::string& problem : problems) {
    out.push_back({where + " " + key, problem, std::string(key) + "=" + value + " -> " + key + "=" + fix});
  }
}

void CheckProgram(const std::string& where, EntryReport& entry, std::vector<Warning>& out) {
  const std::string value = entry.fields.program;
  if (TrimSpaces(value).empty()) {
    out.push_back({where + " Program", "blank: this entry never starts", "Program=<the file to start>"});
    return;
  }
  const ProgramParts parts = SplitProgram(value);
  entry.file = parts.file;
  entry.arguments = parts.arguments;
  if (platform::OrdinaryFileExists(parts.file)) {
    entry.file_state = "exists";
    if (!platform::CanOpen(parts.file)) {
      out.push_back({where + " Program", parts.file + " is neither a program to run nor a document with a program to open it",
                     "make it executable, or install an opener for its type"});
    }
    return;
  }
  entry.file_state = platform::FolderExists(parts.file) ? "a folder" : "missing";
  if (parts.arguments.empty() || !platform::OrdinaryFileExists(value)) {
    out.push_back({where + " Program",
                   parts.file + (entry.file_state == "a folder" ? " is a folder" : " does not exist") +
                       ": the entry is skipped",
                   "name an existing file"});
    return;
  }
  // The whole value is a file, so the quotes around it were removed and the
  // path was split at its first blank.
  out.push_back({where + " Program",
                 "the quotes around the whole value are removed when it is read, so it is split at "
                 "the first blank and " + parts.file + " does not exist",
                 "put an argument after the closing quote, or write the path in its short form"});
}

void CheckEntry(const std::string& section, const std::string& path, const platform::LocalTime& now,
                int next_count, const std::optional<platform::LocalTime>& at, Report& report) {
  EntryReport entry;
  entry.section = section;
  entry.fields = ReadEntry(section, path);
  const std::string where = "[" + section + "]";
  for (const TimeField& field : kTimeFields) {
    const std::string& value = entry.fields.lists.*field.text;
    CheckField(where, field.key, value, report.warnings);
    if (IniReadPath(section, field.key, path).size() > value.size()) {
      report.warnings.push_back({where + " " + field.key, "the value is cut at 254 characters when read",
                                 "shorten the list"});
    }
  }
  std::vector<std::string> seen;
  for (const std::string& key : IniKeyNames(section, path)) {
    const std::string lower = LowerCase(key);
    if (std::find(seen.begin(), seen.end(), lower) != seen.end()) {
      report.warnings.push_back({where + " " + key, "appears more than once: the first one is read",
                                 "remove the later " + key});
      continue;
    }
    seen.push_back(lower);
    bool known = false;
    for (int i = 0; i <= 6; ++i) known = known || LowerCase(EntryKey(i)) == lower;
    if (!known) {
      report.warnings.push_back({where + " " + key, "is not a key velmoran reads",
                                 key + " -> " + Closest(key, 0, 6, EntryKey)});
    }
  }
  CheckProgram(where, entry, report.warnings);
  entry.next = NextStarts(entry.fields, now, next_count);
  // The starts already found answer whether there is one at all.
  const bool never = (next_count > 0 ? entry.next : NextStarts(entry.fields, now, 1)).empty();
  if (!TrimSpaces(entry.fields.program).empty() && never) {
    report.warnings.push_back({where, "its fields accept no moment from now on: it never starts",
                               "see the warnings on its fields; all six must accept, Date and Day both"});
  }
  if (at) {
    entry.refusal = FirstRefusal(entry.fields, *at);
    // All six may accept, and still nothing starts without an existing file.
    if (entry.refusal.empty() && entry.file_state != "exists") entry.refusal = "Program";
  }
  report.entries.push_back(entry);
}

void CheckOwnSection(const std::string& own, Report& report) {
  const std::string& path = report.settings_path;
  report.check_period = IniRead(own, "CheckPeriod", path);
  const double written = ValueNumber(report.check_period.empty() ? "35" : report.check_period);
  // velmoran writes back the bound a period beyond it is kept to.
  report.interval_seconds = TimerInterval(written) / 1000.0;
  if (!report.check_period.empty() && (written < 1 || written > 59)) {
    char fixed[32];
    std::snprintf(fixed, sizeof fixed, "%g", report.interval_seconds);
    report.warnings.push_back({"[" + own + "] CheckPeriod",
                               "\"" + report.check_period + "\" is not a number from 1 to 59; velmoran corrects it",
                               "CheckPeriod=" + std::string(fixed)});
  }
  // A missing LogFile is written at the first start; an empty one keeps no log.
  report.log = IniKeyExists(own, "LogFile", path)
                   ? TrimSpaces(IniReadPath(own, "LogFile", path))
                   : DefaultLogPathOf(report.executable);
  if (report.settings_path != report.default_path) {
    const std::string again = IniReadPath(own, "IniFile", path);
    if (!again.empty() && again != path) {
      report.warnings.push_back({"[" + own + "] IniFile",
                                 "this file is already the redirected one; its IniFile (" + again +
                                     ") is not followed again",
                                 "remove IniFile here, or point the first file's IniFile at " + again});
    }
  }
}

void CheckSections(Report& report, const platform::LocalTime& now, int next_count) {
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
  int n = 1;
  for (; n <= kLastEntryNumber && IniSectionExists(std::to_string(n), path); ++n) {
    CheckEntry(std::to_string(n), path, now, next_count, report.at, report);
  }
  report.walk_stops_at = std::to_string(n);
  for (const std::string& name : names) {
    if (IsNumber(name) && name[0] != '0' && std::stol(name) > n) {
      report.never_read.push_back(name);
      report.warnings.push_back({"[" + name + "]",
                                 "is never read: the walk stops at [" + report.walk_stops_at +
                                     "], which is missing",
                                 "number the entries without gaps"});
    }
  }
}

std::string Json(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string MinuteText(const platform::LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d %s", t.year, t.month, t.day, t.hour,
                t.minute, WeekdayToName(t.weekday).c_str());
  return text;
}

Report BuildReport(const std::string& executable, const platform::LocalTime& now, int next_count,
                   const std::optional<platform::LocalTime>& at) {
  Report report;
  report.executable = executable;
  report.at = at;
  report.default_path = DefaultSettingsPathOf(executable);
  report.settings_path = IniPathOf(executable);
  report.readable = platform::OrdinaryFileExists(report.settings_path);
  if (!report.readable) return report;
  CheckOwnSection(OwnSectionNameOf(executable), report);
  CheckSections(report, now, next_count);
  return report;
}

std::string ReportText(const Report& r) {
  std::string out = "Settings file: " + r.settings_path + "\n";
  if (r.settings_path != r.default_path) out += "  (redirected by IniFile in " + r.default_path + ")\n";
  if (!r.readable) return out + "  cannot be read: there is no such file\n";
  char period[64];
  std::snprintf(period, sizeof period, "%g seconds", r.interval_seconds);
  out += "CheckPeriod: " + std::string(period) +
         (r.check_period.empty() ? " (written at the first start)" : " (written: " + r.check_period + ")") + "\n";
  out += "Log: " + (r.log.empty() ? std::string("no log") : r.log) + "\n\n";
  for (const EntryReport& e : r.entries) {
    out += "[" + e.section + "]\n";
    for (const TimeField& field : kTimeFields) {
      const std::string& value = e.fields.lists.*field.text;
      if (!value.empty()) out += "  " + std::string(field.key) + "=" + value + "\n";
    }
    if (e.file_state.empty()) {
      out += "  Program is blank: never starts\n";
    } else {
      out += "  starts " + e.file + " (" + e.file_state + ")" +
             (e.arguments.empty() ? std::string(" with no arguments") : " with arguments " + e.arguments) + "\n";
    }
    if (r.at) {
      out += e.refusal.empty() ? "  starts at " + MinuteText(*r.at) + "\n"
          : "  not at " + MinuteText(*r.at) + ": " +
                (e.refusal == "Program" ? std::string("no file to start") : e.refusal + " refuses it") + "\n";
    }
    if (e.next.empty()) {
      out += "  next starts: never\n";
    } else {
      out += "  next starts:";
      for (const platform::LocalTime& t : e.next) out += " " + MinuteText(t) + ";";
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
  out += r.warnings.empty() ? "\nNo warnings.\n" : "\n" + std::to_string(r.warnings.size()) + " warnings:\n";
  for (const Warning& w : r.warnings) out += "  " + w.where + ": " + w.problem + "\n      fix: " + w.fix + "\n";
  return out;
}

std::string ReportJson(const Report& r) {
  std::string out = "{\"settings_file\":" + Json(r.settings_path) + ",\"default_settings_file\":" +
                    Json(r.default_path) + ",\"readable\":" + (r.readable ? "true" : "false");
  char period[32];
  std::snprintf(period, sizeof period, "%g", r.interval_seconds);
  out += ",\"check_period_seconds\":" + std::string(period) + ",\"log\":" +
         (r.log.empty() ? std::string("null") : Json(r.log)) + ",\"entries\":[";
  for (std::size_t i = 0; i < r.entries.size(); ++i) {
    const EntryReport& e = r.entries[i];
    out += std::string(i ? "," : "") + "{\"section\":" + Json(e.section);
    for (const TimeField& field : kTimeFields) {
      out += ",\"" + LowerCase(field.key) + "\":" + Json(e.fields.lists.*field.text);
    }
    out += ",\"program\":" + Json(e.fields.program);
    out += ",\"file\":" + Json(e.file) + ",\"arguments\":" + Json(e.arguments) +
           ",\"file_state\":" + Json(e.file_state) + ",\"next\":[";
    for (std::size_t t = 0; t < e.next.size(); ++t) out += std::string(t ? "," : "") + Json(MinuteText(e.next[t]));
    out += "]";
    if (r.at) out += ",\"starts_at\":" + std::string(e.refusal.empty() ? "true" : "false") +
                     ",\"refused_by\":" + (e.refusal.empty() ? std::string("null") : Json(e.refusal));
    out += "}";
  }
  out += "],\"walk_stops_at\":" + Json(r.walk_stops_at) + ",\"never_read\":[";
  for (std::size_t i = 0; i < r.never_read.size(); ++i) out += std::string(i ? "," : "") + Json(r.never_read[i]);
  out += "],\"warnings\":[";
  for (std::size_t i = 0; i < r.warnings.size(); ++i) {
    const Warning& w = r.warnings[i];
    out += std::string(i ? "," : "") + "{\"where\":" + Json(w.where) + ",\"problem\":" + Json(w.problem) +
           ",\"fix\":" + Json(w.fix) + "}";
  }
  return out + "]}\n";
}
