/*
 * Gathers the warnings and facts for one scheduled entry of the settings file into a Report.
 * LintEntry reads the entry's fields once, then checks the time fields, the key names, and the
 * values under kIfRunningKey, kFolderKey and kTimeoutKey. It then runs CheckProgram, which records
 * on the EntryReport the program's file, its arguments and whether the file exists. Next starts,
 * clock-change notes and the first refusing field are worked out only after that, because the
 * emptied next starts and the refusal depend on file_state. Every check appends to
 * report.warnings, so warnings keep the order in which the checks run.
 */
#include "check/lint_entry.h"

#include <algorithm>
#include <iterator>

#include "check/clock_notes.h"
#include "check/closest_name.h"
#include "check/field_checks.h"
#include "check/raw_text.h"
#include "launcher/schedule.h"
#include "launcher/launch_entry.h"
#include "launcher/matching.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

namespace {

// The keys velmoran reads in an entry: the six time fields, what it
// starts, and what it does while that still runs.
std::vector<std::string> EntryKeys() {
  // The list is built from kTimeFields plus the fixed keys, so each row added there becomes a key
  // LintKeys knows.
  std::vector<std::string> keys;
  for (const TimeField& field : kTimeFields) keys.push_back(field.key);
  keys.push_back(kEntryProgramKey);
  keys.push_back(kIfRunningKey);
  keys.push_back(kFolderKey);
  keys.push_back(kTimeoutKey);
  keys.push_back(kOutputKey);
  return keys;
}

// A Folder that is not there keeps the entry from starting, as velmoran
// says in its Failed line.
void LintFolder(const std::string& section, const std::string& path, std::vector<Warning>& out) {
  // Only a non-blank value is checked. It is resolved against the settings file's path, or against
  // IniPath() when path is empty.
  const std::string value = TrimSpaces(IniReadPath(section, kFolderKey, path));
  if (value.empty()) return;
  const std::string folder = PathNamedIn(path.empty() ? IniPath() : path, value);
  if (platform::FolderExists(folder)) return;
  out.push_back({"[" + section + "] " + kFolderKey,
                 folder + " is not there: the entry does not start until it is",
                 "mkdir " + folder});
}

void LintTimeout(const std::string& section, const std::string& path, std::vector<Warning>& out) {
  const std::string value = IniRead(section, kTimeoutKey, path);
  // A known timeout raises nothing. Otherwise the fix is ClosestTimeout's value, and no fix is
  // offered when that is empty.
  if (TimeoutKnown(value)) return;
  const std::string closest = ClosestTimeout(value);
  out.push_back({"[" + section + "] " + kTimeoutKey,
                 "\"" + value + "\" is not a whole number of minutes from 1 to " +
                     std::to_string(kTimeoutLongest) + ": velmoran sets no time limit",
                 closest.empty() ? std::string()
                                 : std::string(kTimeoutKey) + "=" + value + " -> " + kTimeoutKey +
                                       "=" + closest});
}

void LintIfRunning(const std::string& section, const std::string& path, std::vector<Warning>& out) {
  const std::string value = IniRead(section, kIfRunningKey, path);
  if (IfRunningKnown(value)) return;
  // The fix is whichever of the two words is nearer to the trimmed value; on a tie ClosestName
  // gives kIfRunningStart, the first one listed.
  const std::string meant = ClosestName(TrimSpaces(value), {kIfRunningStart, kIfRunningSkip});
  out.push_back({"[" + section + "] " + kIfRunningKey,
                 "is neither " + std::string(kIfRunningStart) + " nor " + kIfRunningSkip +
                     ": velmoran reads it as " + kIfRunningStart +
                     ", and starts another copy while one still runs",
                 std::string(kIfRunningKey) + "=" + value + " -> " + kIfRunningKey + "=" + meant});
}

// Where there is no shell between velmoran and the program, its syntax
// reaches the program as plain words: the first such piece of the value.
std::string ShellSyntaxIn(const std::string& value) {
  // Order matters: "2>&1" and ">>" come before ">", so the longer piece is named; a bare $ is
  // looked at only when none of these appear.
  static const char* const kPieces[] = {"2>&1", ">>", "&&", "||", ">", "<", "|", ";", "`", "$("};
  for (const char* piece : kPieces) {
    if (value.find(piece) != std::string::npos) return piece;
  }
  // A $ counts only before a letter, '_' or '{', so "$5" is left alone. The piece named runs to
  // the next blank, slash or quote, or to the end when there is none, since substr clamps the
  // length.
  for (std::size_t at = value.find('$'); at != std::string::npos; at = value.find('$', at + 1)) {
    const char next = at + 1 < value.size() ? value[at + 1] : '\0';
    if (next == '{' || next == '_' || (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z'))
      return value.substr(at, value.find_first_of(" /\"'", at) - at);
  }
  return "";
}

// A shell named with -c reads its own command line: that is the way to
// have one.
bool RunsAShell(const ProgramParts& parts) {
  // With no '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole name is kept.
  const std::string name = parts.file.substr(parts.file.find_last_of('/') + 1);
  static const char* const kShells[] = {"sh", "bash", "dash", "zsh", "ksh"};
  // Both are needed: "bash script.sh" is not a shell reading its own command line, and its
  // arguments are still checked for shell syntax.
  return std::any_of(std::begin(kShells), std::end(kShells),
                     [&name](const char* shell) { return name == shell; }) &&
         parts.arguments.rfind("-c ", 0) == 0;
}

// What the value asks of a shell that is not there: a ~ for the home
// folder, redirections, pipes, variables.
void CheckShellSyntax(const std::string& where, const std::string& value, const ProgramParts& parts,
                      std::vector<Warning>& out) {
  // Only platforms whose kShellTraits.words_literal is set get these warnings.
  if (!platform::kShellTraits.words_literal) return;
  if (!parts.file.empty() && parts.file[0] == '~') {
    out.push_back({where + " Program",
                   "~ is not expanded: velmoran looks for a folder named ~, not your home",
                   "write the full path, your home folder in place of ~ (echo ~ shows it)"});
  }
  const std::string piece = RunsAShell(parts) ? "" : ShellSyntaxIn(parts.arguments);
  if (piece.empty()) return;
  out.push_back({where + " Program",
                 "velmoran starts programs without a shell, so " + piece +
                     " and the rest of the arguments are passed to the program as plain words",
                 value.find('\'') == std::string::npos
                     ? "Program=" + value + " -> Program=/bin/sh -c '" + value + "'"
                     : "put the command line in a script of its own, and name the script"});
}

// What becomes of a file that is there: run, opened, or nothing at all.
void CheckHowTaken(const std::string& where, const std::string& file, std::vector<Warning>& out) {
  // kNot: the file is neither run nor opened, and no other check follows.
  const platform::Taken taken = platform::HowTaken(file);
  if (taken == platform::Taken::kNot) {
    out.push_back({where + " Program",
                   file + " is neither a program to run nor a document with a program to open it",
                   platform::kShellTraits.no_program_fix});
    return;
  }
  // A script or a program without its execute bit goes to the opener,
  // which opens it as a document, if anything.
  std::string head;
  // Reads the first four bytes: a "#!" or the ELF magic in a file that would be opened shows it
  // was meant to be run.
  if (taken == platform::Taken::kOpened && platform::ReadFileHead(file, 4, head) &&
      (head.rfind("#!", 0) == 0 || head.rfind("\x7f"
                                              "ELF",
                                              0) == 0)) {
    out.push_back({where + " Program",
                   file + " is a program without its execute bit: it will be opened, not run",
                   "chmod +x " + file});
  }
}

void CheckProgram(const std::string& where, const std::string& executable,
                  const std::string& raw_value, EntryReport& entry, std::vector<Warning>& out) {
  // value is the program as ReadEntry gave it; raw_value is the file's own text, or empty when
  // LintEntry had no index.
  const std::string value = entry.fields.program;
  // The NUL is reported from the raw text, because value already stops at it.
  if (raw_value.find('\0') != std::string::npos) {
    out.push_back({where + " Program",
                   "holds a NUL byte: velmoran reads, starts and logs it only up to there",
                   "remove the NUL byte"});
  }
  if (TrimSpaces(value).empty()) {
    out.push_back(
        {where + " Program", "blank: this entry never starts", "Program=<the file to start>"});
    return;
  }
  // velmoran's own words for it, as its log says them.
  if (value.size() >= platform::kLongestPath) {
    // Values at kLongestPath or longer stop here, before they are split, so entry.file stays
    // unset.
    out.push_back({where + " Program", "is " + Unstartable(value) + ", so it never starts",
                   "put the command line in a script and name the script"});
    return;
  }
  // From here entry.file and entry.arguments hold the split parts, which LintEntry uses for the
  // Output check.
  const ProgramParts parts = SplitProgram(value);
  entry.file = parts.file;
  entry.arguments = parts.arguments;
  CheckShellSyntax(where, value, parts, out);
  // A path beginning with ~ is left to CheckShellSyntax's warning rather than being reported
  // twice.
  if (platform::RootOf(parts.file).empty() && parts.file.rfind('~', 0) != 0) {
    out.push_back({where + " Program",
                   parts.file + " is a relative name: velmoran looks for it in its own working "
                                "folder, which depends on how it was started, not in this one",
                   "write the full path"});
  }
  // Naming velmoran itself sets file_state to kItself and ends the checks.
  if (platform::SameFile(parts.file, executable)) {
    entry.file_state = kItself;
    out.push_back({where + " Program", "names velmoran itself, which it never starts",
                   "name another program"});
    return;
  }
  const bool exists = platform::OrdinaryFileExists(parts.file);
  // file_state is compared as text later: only "exists" keeps the next starts and leads to the
  // Output warning.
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
                   platform::kShellTraits.short_paths
                       ? "put an argument after the closing quote, or write the path in its "
                         "short form"
                       : "put an argument after the closing quote"});
    return;
  }
  // An existing file ends with CheckHowTaken; a missing file or a folder is warned of as skipped.
  if (exists) return CheckHowTaken(where, parts.file, out);
  out.push_back({where + " Program",
                 parts.file +
                     (entry.file_state == "a folder" ? " is a folder" : " does not exist") +
                     ": the entry is skipped",
                 "name an existing file"});
}

// Each time field's list, and whether it is cut when read; then the months
// and dates together. True when any of them warned.
bool LintFields(const std::string& section, const std::string& path, const EntryFields& fields,
                int this_year, std::vector<Warning>& out) {
  const std::string where = "[" + section + "]";
  bool warned = false;
  for (const TimeField& field : kTimeFields) {
    // field.text is a member pointer into fields.lists, so each kTimeFields row names its own
    // list.
    const std::string& value = fields.lists.*field.text;
    warned |= CheckField(where, field, value, this_year, out);
    // A raw value longer than the one ReadEntry gave shows that reading cut it at kLongestValue.
    if (IniReadPath(section, field.key, path).size() > value.size()) {
      out.push_back(
          {where + " " + field.key,
           "the value is cut at " + std::to_string(kLongestValue) + " characters when read",
           "shorten the list"});
    }
  }
  // CheckMonthDates stands first in the ||, so it always runs, even when a field has already
  // warned.
  return CheckMonthDates(where, fields, out) || warned;
}

// Keys written twice, and keys velmoran does not read.
void LintKeys(const std::string& section, const std::string& path, std::vector<Warning>& out) {
  const std::string where = "[" + section + "]";
  // Keys are compared without case: the first spelling is kept, and any later one, in any case,
  // warns as a repeat.
  static const std::vector<std::string> keys = EntryKeys();
  std::vector<std::string> seen;
  for (const std::string& key : IniKeyNames(section, path)) {
    const std::string lower = LowerCase(key);
    if (std::find(seen.begin(), seen.end(), lower) != seen.end()) {
      out.push_back({where + " " + key, "appears more than once: the first one is read",
                     "remove the later " + key});
      continue;
    }
    seen.push_back(lower);
    const bool known = std::any_of(
        keys.begin(), keys.end(), [&lower](const std::string& k) { return LowerCase(k) == lower; });
    if (!known) {
      // An unknown key is given the nearest known key as its fix.
      out.push_back({where + " " + key, "is not a key velmoran reads",
                     key + " -> " + ClosestName(key, keys)});
    }
  }
}

}  // namespace

void LintEntry(const std::string& section, const std::string& path, const platform::LocalTime& now,
               int next_count, const ini::ProfileIndex* raw, Report& report) {
  EntryReport entry;
  entry.section = section;
  // The fields are read once and shared by every check, the next starts and the clock notes.
  entry.fields = ReadEntry(section, path);
  const std::string where = "[" + section + "]";
  // now.year serves as this_year, so any year listed before it counts as passed.
  const bool fields_warned = LintFields(section, path, entry.fields, now.year, report.warnings);
  LintKeys(section, path, report.warnings);
  LintIfRunning(section, path, report.warnings);
  LintFolder(section, path, report.warnings);
  LintTimeout(section, path, report.warnings);
  const std::string output = TrimSpaces(IniReadPath(section, kOutputKey, path));
  if (!output.empty()) entry.output = PathNamedIn(path.empty() ? IniPath() : path, output);
  // Without an index raw_value is empty, so the NUL and whole-value-quote checks stay quiet.
  CheckProgram(where, report.executable,
               raw != nullptr ? RawValue(*raw, section, kEntryProgramKey) : "", entry,
               report.warnings);
  // Only an existing file that is not a program gets this warning; a missing file already has its
  // own.
  if (!entry.output.empty() && entry.file_state == "exists" && !platform::IsProgramFile(entry.file)) {
    report.warnings.push_back({where + " " + kOutputKey,
                               entry.file + " is a document: the program that opens it keeps its "
                                            "own output, so velmoran opens it without Output",
                               "remove Output, or start a program that writes there"});
  }
  // next_count may be zero; the never test below then looks for a single start itself.
  entry.next = NextStarts(entry.fields, now, next_count);
  entry.notes = ClockChangeNotes(entry.fields, report.clock_changes);
  // The starts already found answer whether there is one at all.
  const bool never = (next_count > 0 ? entry.next : NextStarts(entry.fields, now, 1)).empty();
  // A blank Program already has its own warning, so this one is only for filled entries. When a
  // field warned, its text points to those warnings.
  if (!TrimSpaces(entry.fields.program).empty() && never) {
    report.warnings.push_back(
        {where,
         fields_warned ? "its fields accept no moment from now on: it never starts"
                       : "its fields accept no moment from now on: no day to come has the "
                         "Year, Month, Date and Day asked for, all at once",
         fields_warned ? "see the warnings on its fields above" : ""});
  }
  // What velmoran never starts has no next starts, in the text and the
  // JSON alike.
  if (entry.file_state != "exists") entry.next.clear();
  // When report.at is set, refusal names the first field that turns that moment down.
  if (report.at) {
    entry.refusal = FirstRefusal(entry.fields, *report.at);
    // All six may accept, and still nothing starts without an existing file.
    if (entry.refusal.empty() && entry.file_state != "exists") entry.refusal = kEntryProgramKey;
  }
  report.entries.push_back(entry);
}
