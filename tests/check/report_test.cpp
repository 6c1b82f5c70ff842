// Settings files that each hold one mistake, and the warning it gives; and
// clean files that give none.
#include "check/report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "check/checker.h"
#include "platform/paths.h"
#include "support/sandbox.h"

namespace {

using check_tests::Checker;
using check_tests::MistakeCase;

// Runs each MistakeCase through the Checker sandbox, where tool.exe exists and can be run.
class Mistake : public Checker, public ::testing::WithParamInterface<MistakeCase> {};

// A fix either changes the value or is not given: "" (no fix) ends the
// text a case may look for after " / ".
TEST_P(Mistake, IsNamedWithItsFix) {
  // Entry puts the case's lines under [1], after its Program, so each key lands in [1] unless the
  // case opens a section of its own.
  const Report report = Check(Entry(GetParam().entry));
  bool found = false;
  for (const Warning& w : report.warnings) {
    // A fix written as "old -> new" must really change something: "Hour=08 -> Hour=8" splits at
    // the arrow into "Hour=08" and "Hour=8", and the skip of 4 steps over " -> ".
    const std::size_t arrow = w.fix.find(" -> ");
    if (arrow != std::string::npos) {
      EXPECT_NE(w.fix.substr(0, arrow), w.fix.substr(arrow + 4)) << w.where << ": " << w.problem;
    }
    // The words are looked for in the problem and the fix joined by " / ", so words ending in " /
    // ", as in "there is no hour 24 (0-23) / ", have to reach the very end of the problem.
    if (w.where == GetParam().where &&
        (w.problem + " / " + w.fix).find(GetParam().words) != std::string::npos) {
      found = true;
    }
  }
  // On failure, the whole report is printed to show which warnings came instead.
  EXPECT_TRUE(found) << ReportText(report);
}

// Every case is a settings file with one mistake, the section and key where its warning is
// expected, and a piece of that warning's text.
INSTANTIATE_TEST_SUITE_P(
    Table, Mistake,
    ::testing::Values(
        MistakeCase{"leading zero", "Hour=08\n", "[1] Hour", "Hour=08 -> Hour=8"},
        MistakeCase{"blank after a comma", "Day=Monday, Friday\n", "[1] Day",
                    "Day=Monday, Friday -> Day=Monday,Friday"},
        MistakeCase{"month as a number", "Month=5\n", "[1] Month", "Month=5 -> Month=May"},
        MistakeCase{"misspelled weekday", "Day=Mondy\n", "[1] Day", "Day=Mondy -> Day=Monday"},
        MistakeCase{"a misspelling as near to two weekdays", "Day=Munday\n", "[1] Day",
                    "the nearest are Sunday or Monday"},
        MistakeCase{"a relative Program", "[2]\nProgram=tool.exe\n", "[2] Program",
                    "velmoran looks for it in its own working folder"},
        MistakeCase{"hour out of range", "Hour=24\n", "[1] Hour", "there is no hour 24 (0-23) / "},
        MistakeCase{"minute out of range", "Minute=60\n", "[1] Minute",
                    "there is no minute 60 (0-59) / "},
        MistakeCase{"date out of range", "Date=32\n", "[1] Date",
                    "there is no day of the month 32 (1-31) / "},
        MistakeCase{"one item out of range", "Hour=8,24\n", "[1] Hour", "Hour=8,24 -> Hour=8"},
        MistakeCase{"hour range", "Hour=8-17\n", "[1] Hour",
                    "ranges are not read: list each hour / Hour=8-17 -> "
                    "Hour=8,9,10,11,12,13,14,15,16,17"},
        MistakeCase{"minute step", "Minute=*/15\n", "[1] Minute",
                    "steps are not read: list each minute / Minute=*/15 -> Minute=0,15,30,45"},
        MistakeCase{"step in a range", "Minute=0-30/10\n", "[1] Minute",
                    "Minute=0-30/10 -> Minute=0,10,20,30"},
        MistakeCase{"weekday range", "Day=Monday-Friday\n", "[1] Day",
                    "Day=Monday-Friday -> Day=Monday,Tuesday,Wednesday,Thursday,Friday"},
        MistakeCase{"weekday range, cron's short names", "Day=Mon-Fri\n", "[1] Day",
                    "Day=Mon-Fri -> Day=Monday,Tuesday,Wednesday,Thursday,Friday"},
        MistakeCase{"month range, short names", "Month=jan-mar\n", "[1] Month",
                    "Month=jan-mar -> Month=January,February,March"},
        MistakeCase{"numeric month range", "Month=1-3\n", "[1] Month",
                    "Month=1-3 -> Month=January,February,March"},
        MistakeCase{"date range", "Date=1-3\n", "[1] Date", "list each day of the month"},
        MistakeCase{"year range", "Year=2027-2029\n", "[1] Year",
                    "Year=2027-2029 -> Year=2027,2028,2029"},
        MistakeCase{"a star", "Hour=*\n", "[1] Hour", "Hour=* -> Hour=all"},
        MistakeCase{"a comment with no fix", "Minute=60 ; every hour\n", "[1] Minute",
                    "a comment after a value is part of the value"},
        MistakeCase{"a comment", "Minute=30 ; half past\n", "[1] Minute",
                    "Minute=30 ; half past -> Minute=30"},
        MistakeCase{"a year passed", "Year=2025\n", "[1] Year", "2025 has passed / "},
        MistakeCase{"a two-digit year", "Year=26\n", "[1] Year", "Year=26 -> Year=2026"},
        MistakeCase{"February 30th", "Month=February\nDate=30\n", "[1] Date",
                    "February has no 30th"},
        MistakeCase{"two months without a 31st", "Date=31\nMonth=April,June\n", "[1] Date",
                    "April and June have no 31st"},
        MistakeCase{"no such day ahead", "Year=2027\nMonth=February\nDate=29\n", "[1]",
                    "no day to come has the Year, Month, Date and Day asked for"},
        MistakeCase{"never starts", "Month=February\nDate=31\n", "[1]", "never starts"},
        MistakeCase{"unknown key", "Minutes=30\n", "[1] Minutes", "Minutes -> Minute"},
        MistakeCase{"duplicate key", "Hour=8\nHour=9\n", "[1] Hour", "the first one is read"},
        MistakeCase{"gap in the numbering", "[3]\nProgram=x\n", "[3]", "walk stops at [2]"},
        MistakeCase{"leading zero in a section", "[01]\nProgram=x\n", "[01]", "[01] -> [1]"},
        MistakeCase{"duplicate section", "[1]\nHour=3\n", "[1]", "only the first is read"},
        MistakeCase{"blank Program", "[2]\nProgram=  \n", "[2] Program", "never starts"},
        MistakeCase{"missing file", "[2]\nProgram=/no/such/file -x\n", "[2] Program",
                    "does not exist"},
        MistakeCase{"a Program too long to read whole",
                    "[2]\nProgram=/" + std::string(platform::kLongestPath, 'x') + "\n",
                    "[2] Program", "characters: velmoran reads no more of it, so it never starts"},
        MistakeCase{"a Folder that is not there", "Folder=no-such-folder\n", "[1] Folder",
                    "no-such-folder is not there: the entry does not start until it is"},
        MistakeCase{"Folder misspelt as a key", "Folders=x\n", "[1] Folders", "Folders -> Folder"},
        MistakeCase{"a Timeout with a unit", "Timeout=30 min\n", "[1] Timeout",
                    "velmoran sets no time limit / Timeout=30 min -> Timeout=30"},
        MistakeCase{"a Timeout past a week", "Timeout=20000\n", "[1] Timeout",
                    "Timeout=20000 -> Timeout=10080"},
        MistakeCase{"a Timeout of 0", "Timeout=0\n", "[1] Timeout", "Timeout=0 -> Timeout=1"},
        MistakeCase{"IfRunning misspelt", "IfRunning=skp\n", "[1] IfRunning",
                    "IfRunning=skp -> IfRunning=skip"},
        MistakeCase{"IfRunning unknown", "IfRunning=wait\n", "[1] IfRunning",
                    "velmoran reads it as start"}));


// A NUL byte ends the value for velmoran; the checker says so, and reads
// the value as velmoran does.
TEST_F(Checker, ANulByteInProgramIsNamed) {
  // The length 8 keeps the NUL, one byte, and the seven bytes of " --evil" that follow it, which a
  // plain C string would cut off at the NUL.
  const Report report =
      Check(Entry("[2]\nProgram=" + Path("tool.exe") + std::string("\0 --evil", 8) + "\n"));
  ASSERT_EQ(report.entries.size(), 2u);
  // The Program the report holds stops at the NUL, so it is the tool's path alone.
  EXPECT_EQ(report.entries[1].fields.program, Path("tool.exe"));
  bool named = false;
  for (const Warning& w : report.warnings)
    named |= w.where == "[2] Program" && w.problem.find("NUL") != std::string::npos;
  EXPECT_TRUE(named) << ReportText(report);
}

// Past about 6,770 entries the list of section names is full: velmoran-check
// says the walk reads no further, and takes no name the room cut short for
// a duplicate.
TEST_F(Checker, EntriesPastTheSectionListAreNamedTruly) {
  std::string text = "[velmoran]\nLogFile=\n";
  // Each of the 8000 sections is a complete entry, with a Year that has passed, so the list of
  // section names fills long before the numbering runs out.
  for (int n = 1; n <= 8000; ++n) text += "[" + std::to_string(n) + "]\nYear=2000\nProgram=x\n";
  const Report report = Check(text);
  EXPECT_TRUE(report.list_full);
  // walk_stops_at is a number in text; only its range is checked, between 6000 and 8000, not an
  // exact value.
  const int stop = std::stoi(report.walk_stops_at);
  EXPECT_GT(stop, 6000);
  EXPECT_LT(stop, 8000);
  bool said_full = false;
  for (const Warning& w : report.warnings) {
    // No name that the full list cut short may be reported as a duplicate or as a missing section.
    EXPECT_EQ(w.problem.find("more than once"), std::string::npos) << w.where << ": " << w.problem;
    EXPECT_EQ(w.problem.find("which is missing"), std::string::npos) << w.where;
    // The warning that the list is full is placed at the section where the walk stops.
    said_full |= w.where == "[" + report.walk_stops_at + "]" &&
                 w.problem.find("list of section names is full") != std::string::npos;
  }
  EXPECT_TRUE(said_full);
  EXPECT_NE(ReportText(report).find("past the room of the section list"), std::string::npos);
}

// An entry whose file is missing is skipped by velmoran: the text says so
// in place of next starts that would never come.
TEST_F(Checker, AnEntryWithAMissingFileSaysItIsSkipped) {
  // gone.exe is never written, so entry [2] names a file that is missing.
  const Report report = Check(Entry("[2]\nProgram=" + Path("gone.exe") + " -x\n"));
  const std::string text = ReportText(report);
  EXPECT_NE(text.find("  next starts: none while " + Path("gone.exe") +
                      " is missing: velmoran skips the entry\n"),
            std::string::npos)
      << text;
  // Entry [1] is not affected and still lists its starts from the fixed moment of 2026-12-14
  // 08:30.
  EXPECT_NE(text.find("  next starts: 2026-12-14 08:30 Monday"), std::string::npos) << text;
}

// A file no program opens: the fix names what works on this system alone,
// chmod where there is one, and a program for its type on Windows.
TEST_F(Checker, TheFixForAFileNothingOpensFitsTheSystem) {
  // The file has a made-up extension, so no program is associated with its type.
  Write("notes.velmoran-no-such-type", "text");
#ifndef _WIN32
  // No opener on the PATH, as on a machine without a desktop.
  const char* saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  // Outside Windows, the search path becomes the sandbox alone, and this test writes no opener
  // there.
  setenv("PATH", folder_.c_str(), 1);
#endif
  const Report report = Check(Entry("[2]\nProgram=" + Path("notes.velmoran-no-such-type") + "\n"));
#ifndef _WIN32
  // PATH is put back right after the check, before any assertion can end the test.
  setenv("PATH", path.c_str(), 1);
#endif
  std::string fix;
  for (const Warning& w : report.warnings) {
    // The fix is taken from the warning whose problem says the file is neither a program nor
    // something that opens; if several match, the last one is kept.
    if (w.where == "[2] Program" && w.problem.find("neither a program") != std::string::npos)
      fix = w.fix;
  }
  // An empty fix here means no such warning came, so the checks of the fix's content below are
  // skipped.
  ASSERT_FALSE(fix.empty()) << ReportText(report);
#ifdef _WIN32
  EXPECT_EQ(fix.find("chmod"), std::string::npos) << fix;
  EXPECT_NE(fix.find("Open with"), std::string::npos) << fix;
#else
  EXPECT_NE(fix.find("chmod +x"), std::string::npos) << fix;
  EXPECT_EQ(fix.find("Open with"), std::string::npos) << fix;
#endif
}

TEST_F(Checker, TheQuoteTrapIsNamed) {
  // The name has a space and the file exists, so only the quotes around the whole value can be at
  // fault.
  Write("my tool.exe", "x");
  const Report report = Check(Entry("[2]\nProgram=\"" + Path("my tool.exe") + "\"\n"));
  ASSERT_FALSE(report.warnings.empty());
  // The quote warning is expected as the last warning in the list.
  EXPECT_EQ(report.warnings.back().where, "[2] Program");
  EXPECT_NE(report.warnings.back().problem.find("quotes around the whole value"),
            std::string::npos);
}

TEST_F(Checker, ACheckPeriodOutOfRangeIsNamedWithTheCorrectedValue) {
  // 120 lies above the allowed range; with the line at 535, where 0 becomes 1, this shows
  // CheckPeriod is held to 1 through 59.
  const Report report = Check("[velmoran]\nCheckPeriod=120\nLogFile=\n");
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(report.warnings[0].fix, "CheckPeriod=59");
  // The report uses the corrected value, not the one written.
  EXPECT_EQ(report.interval_seconds, 59);
}

TEST_F(Checker, ALogLimitThatIsNoNumberIsNamedWithTheDefault) {
  // "2MB" is not a plain number, so the warning's fix gives the default of 8.
  const Report report = Check("[velmoran]\nLogLimit=2MB\nLogFile=\n");
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(report.warnings[0].where, "[velmoran] LogLimit");
  EXPECT_EQ(report.warnings[0].fix, "LogLimit=8");
}

// The own section as velmoran reads it: CatchUp by velmoran's rule, and the
// log velmoran would write, a relative LogFile beside the settings file.
TEST_F(Checker, TheOwnSectionIsReadByVelmoransOwnRules) {
  // The blanks around 1 still count as on, a relative LogFile ends up beside the settings file,
  // and CheckPeriod=0 becomes 1.
  const Report report = Check("[velmoran]\nCatchUp= 1 \nLogFile=logs.txt\nCheckPeriod=0\n");
  EXPECT_TRUE(report.catch_up);
  EXPECT_EQ(report.log, Path("logs.txt"));
  EXPECT_EQ(report.interval_seconds, 1);
  // "yes" does not turn CatchUp on; only the number does.
  EXPECT_FALSE(Check("[velmoran]\nCatchUp=yes\n").catch_up);
}

TEST_F(Checker, ACleanFileGivesNoWarningAndItsSchedule) {
  const Report report =
      Check(Entry("Day=Monday,Friday\nHour=8\nMinute=30\nIfRunning=skip\n[2]\nProgram=" +
                  Path("tool.exe") + " -q\nIfRunning=start\n"));
  EXPECT_TRUE(report.warnings.empty()) << ReportText(report);
  ASSERT_EQ(report.entries.size(), 2u);
  // Three next starts are listed; the first falls on the fixed moment itself, a Monday at 08:30.
  EXPECT_EQ(report.entries[0].next.size(), 3u);
  EXPECT_EQ(StartText(report.entries[0].next[0]), "2026-12-14 08:30 Monday");
  // Whatever follows the program's path in Program is reported as its arguments.
  EXPECT_EQ(report.entries[1].arguments, "-q");
  // The walk stops at 3, the first number with no section.
  EXPECT_EQ(report.walk_stops_at, "3");
  // An empty LogFile gives the report no log at all.
  EXPECT_EQ(report.log, "");
}

TEST_F(Checker, ItNeverWrites) {
  const std::string settings = "[1]\nProgram=" + Path("tool.exe") + "\n";
  Check(settings);
  // The settings file is the same byte for byte after the check, no log is created, and no program
  // is launched.
  EXPECT_EQ(Read("velmoran.ini"), settings);
  EXPECT_FALSE(Exists("velmoran.log"));
  EXPECT_TRUE(Launches().empty());
}

TEST_F(Checker, ARedirectedFileAndItsOwnIniFile) {
  // velmoran.ini sends the reader to other.ini, and other.ini would send it on to third.ini.
  Write("other.ini", "[velmoran]\nIniFile=" + Path("third.ini") + "\n");
  Write("velmoran.ini", "[velmoran]\nIniFile=" + Path("other.ini") + "\n");
  // BuildReport is called directly because Check would overwrite velmoran.ini.
  const Report report = BuildReport(Path("velmoran" + std::string(platform::kExecutableExtension)),
                                    {2026, 12, 14, 2, 8, 30, 0}, 3, std::nullopt);
  // Only one redirection is followed: the settings used are other.ini's, and the first warning
  // says the second redirection was not followed.
  EXPECT_EQ(report.settings_path, Path("other.ini"));
  ASSERT_FALSE(report.warnings.empty());
  EXPECT_NE(report.warnings[0].problem.find("not followed again"), std::string::npos);
}

TEST_F(Checker, AnEntryNamingVelmoranNeverStarts) {
  const std::string exe = "velmoran" + std::string(platform::kExecutableExtension);
  // A file with velmoran's own name and extension is written in the sandbox and named by entry
  // [2].
  Write(exe, "x");
  const Report report = Check(Entry("[2]\nProgram=" + Path(exe) + "\n"));
  ASSERT_EQ(report.entries.size(), 2u);
  // That entry is marked kItself, gets no next starts, and the text says why.
  EXPECT_EQ(report.entries[1].file_state, kItself);
  EXPECT_TRUE(report.entries[1].next.empty());
  EXPECT_NE(ReportText(report).find("never starts: it is velmoran itself"), std::string::npos);
}

// The trap is named from the value as written, whether or not the whole
// path exists, and never as a missing name the user did not write.
TEST_F(Checker, TheQuoteTrapIsNamedEvenWhenThePathIsMissing) {
  // The path is never written, so the trap has to be seen in the quoted value itself rather than
  // in a lookup that fails.
  const Report report = Check(Entry("[2]\nProgram=\"" + Path("no such tool.exe") + "\"\n"));
  ASSERT_FALSE(report.warnings.empty());
  EXPECT_EQ(report.warnings.back().where, "[2] Program");
  EXPECT_NE(report.warnings.back().problem.find("quotes around the whole value"), std::string::npos)
      << report.warnings.back().problem;
}

TEST_F(Checker, AHeaderWithoutItsBracketIsNamedWithTheSectionItsKeysJoin) {
  const Report report = Check("[velmoran]\nLogFile=\n[1\nProgram=" + Path("tool.exe") + "\n");
  bool found = false;
  for (const Warning& w : report.warnings) {
    found = found ||
            (w.where == "line 3" && w.problem.find("belong to [velmoran]") != std::string::npos);
  }
  EXPECT_TRUE(found) << ReportText(report);
}

}  // namespace

// Output= as velmoran reads it: a document's output is not kept (a
// warning), and a run that ended badly shows its last lines of output,
// its control characters escaped.
TEST_F(Checker, AFailedRunShowsItsLastLinesOfOutput) {
  Write("job.exe", "x");
  // job.exe is given its execute bit so that entry [1] is a program that can run.
  std::filesystem::permissions(Path("job.exe"), std::filesystem::perms::owner_all);
  // The output file holds two runs, each beginning with a "---" Started line; only the second run,
  // the one that ended with exit code 3, is expected to count.
  std::string out = "--- 2027-01-04 08:00:00 Started " + Path("job.exe") + "\nold run\n" +
                    "--- 2027-01-04 08:30:00 Started " + Path("job.exe") + "\n";
  for (int i = 1; i <= 7; ++i) out += "line " + std::to_string(i) + "\n";
  // The ESC byte on the last output line must come out escaped in the text.
  out += "\x1b[31mred\n--- 2027-01-04 08:30:02 Ended " + Path("job.exe") +
         " (exit code 3 after 2 s)\n";
  Write("out.txt", out);
  Write("velmoran.log", "2027-01-04 08:30:02 Ended " + Path("job.exe") +
                            " (exit code 3 after 2 s)\n");
  // Entry [2]'s Program is the log file itself, a document rather than a program, so its Output=
  // draws a warning.
  const Report report = Check("[velmoran]\nLogFile=" + Path("velmoran.log") + "\n[1]\nOutput=out.txt\nProgram=" +
                              Path("job.exe") + "\n[2]\nOutput=out.txt\nProgram=" +
                              Path("velmoran.log") + "\n");
  ASSERT_EQ(report.entries.size(), 2u);
  EXPECT_EQ(report.entries[0].output, Path("out.txt"));
  EXPECT_EQ(report.entries[0].last_output,
            (std::vector<std::string>{"line 4", "line 5", "line 6", "line 7", "\x1b[31mred"}));
  const std::string text = ReportText(report);
  EXPECT_NE(text.find("    | \\x1b[31mred\n"), std::string::npos) << text;
  // No raw ESC byte may appear anywhere in the report text.
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
  bool warned = false;
  for (const Warning& w : report.warnings) warned |= w.where == "[2] Output";
  EXPECT_TRUE(warned) << text;
}
