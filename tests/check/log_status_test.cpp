/*
 * Checks how velmoran-check finds, for each entry's Program value, the latest log line that
 * started it and the latest that reported a problem with it. FindLastLines is tested against a
 * fixed log that mixes two date styles and CRLF line ends, and fills last_start and last_problem
 * in the EntryReports it is given. ReadLogStatus is then tested on files in a sandbox: a log
 * longer than kLogTail, a log moved aside as velmoran.log.1, a missing file, and a folder. Entries
 * builds the reports that both of them fill.
 */
#include "check/log_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/report.h"
#include "support/sandbox.h"

namespace {

// Each report is default-constructed with only fields.program set, so last_start and last_problem
// begin empty, and anything found in them was put there by the reader.
std::vector<EntryReport> Entries(std::initializer_list<const char*> programs) {
  std::vector<EntryReport> entries;
  for (const char* p : programs) {
    EntryReport e;
    e.fields.program = p;
    entries.push_back(e);
  }
  return entries;
}

// The /t/job and /t/job --a lines tell one value from the other that begins it; the Windows lines
// end in CRLF, but the expected values carry no carriage return; Unfollowed and Busy lines are
// expected to fill nothing for their values.
const char kLog[] =
    "2027-01-04 08:00:00 Started /opt/velmoran\n"
    "2027-01-04 08:30:00 Started /t/job --a\n"
    "2027-01-04 08:30:00 Started /t/job\n"
    "2027-01-04 08:30:02 Ended /t/job (exit code 3 after 2 s)\n"
    "2027-01-04 08:31:00 Skipped /t/job --a (still running since 08:30)\n"
    "2027-01-04 08:31:00 Unfollowed /t/other (1024 started programs are followed already)\n"
    "1/4/2027 8:32:00 AM Started C:\\T\\x.exe /q\r\n"
    "1/4/2027 8:32:01 AM Failed C:\\T\\y.exe (file not found)\r\n"
    "2027-01-04 09:06:06 Missed /t/late (2027-01-04 09:00:00, 1 time)\n"
    "2027-01-04 09:07:00 Started /t/job --a\n"
    "2027-01-04 09:08:00 Unstartable /t/gone (no file /t/gone; velmoran-check says more)\n"
    "2027-01-04 09:08:00 Busy /t/busy.ini (another velmoran runs on it)\n";

struct LastCase {
  const char* program;
  const char* start;    // "" for none
  const char* problem;  // "" for none
};

// The table's program is the only entry, and its expected lines use "" where nothing should be
// found.
class LastLines : public ::testing::TestWithParam<LastCase> {};

// The latest line of each kind names the whole value, and only that value:
// a value that begins another is not found in it.
TEST_P(LastLines, AreTheLatestOfEachKindForTheWholeValue) {
  std::vector<EntryReport> entries = Entries({GetParam().program});
  FindLastLines(kLog, entries);
  // value_or("") lets "" in the table stand for no line found.
  EXPECT_EQ(entries[0].last_start.value_or(""), GetParam().start);
  EXPECT_EQ(entries[0].last_problem.value_or(""), GetParam().problem);
}

// /t/job gets its 08:30:00 start and not the 09:07:00 one, which belongs to /t/job --a, and /t, a
// prefix of many values, matches no line at all.
INSTANTIATE_TEST_SUITE_P(
    Table, LastLines,
    ::testing::Values(
        LastCase{"/t/job", "2027-01-04 08:30:00 Started /t/job",
                 "2027-01-04 08:30:02 Ended /t/job (exit code 3 after 2 s)"},
        LastCase{"/t/job --a", "2027-01-04 09:07:00 Started /t/job --a",
                 "2027-01-04 08:31:00 Skipped /t/job --a (still running since 08:30)"},
        LastCase{"C:\\T\\x.exe /q", "1/4/2027 8:32:00 AM Started C:\\T\\x.exe /q", ""},
        LastCase{"C:\\T\\y.exe", "", "1/4/2027 8:32:01 AM Failed C:\\T\\y.exe (file not found)"},
        LastCase{"/t/late", "", "2027-01-04 09:06:06 Missed /t/late (2027-01-04 09:00:00, 1 time)"},
        LastCase{"/t/gone", "",
                 "2027-01-04 09:08:00 Unstartable /t/gone (no file /t/gone; velmoran-check says "
                 "more)"},
        LastCase{"/t/busy.ini", "", ""}, LastCase{"/t/other", "", ""}, LastCase{"/t", "", ""}));

TEST(LogStatus, EntriesWithOneValueShareTheirLines) {
  // The blank value in the middle matches no line, while the two /t/job entries must each get the
  // same lines.
  std::vector<EntryReport> entries = Entries({"/t/job", "", "/t/job"});
  FindLastLines(kLog, entries);
  EXPECT_EQ(entries[0].last_start, entries[2].last_start);
  EXPECT_EQ(entries[0].last_problem, entries[2].last_problem);
  EXPECT_TRUE(entries[2].last_problem.has_value());
  EXPECT_FALSE(entries[1].last_start.has_value());
}

class LogFile : public Sandbox {};

// Past the bound only the log's end is read, and a line the cut began in
// is no line: the status says how much was read.
TEST_F(LogFile, ALongLogIsReadFromItsEnd) {
  // The first line is /t/old's start, and the filler then pushes the text 1000 bytes past
  // kLogTail, so that start lies before the part read from the end.
  std::string text = "2027-01-04 08:00:00 Started /t/old\n";
  while (text.size() < kLogTail + 1000) text += "2027-01-04 08:00:01 Started /t/filler\n";
  // The only /t/job line is the last one, inside the tail that is read.
  text += "2027-01-04 09:00:00 Ended /t/job (exit code 1 after 0 s)\n";
  Write("velmoran.log", text);
  std::vector<EntryReport> entries = Entries({"/t/job", "/t/old"});
  const LogStatus status = ReadLogStatus(Path("velmoran.log"), entries);
  EXPECT_TRUE(status.readable);
  // whole is false because only the tail was read, yet readable stays true.
  EXPECT_FALSE(status.whole);
  EXPECT_TRUE(entries[0].last_problem.has_value());
  EXPECT_FALSE(entries[1].last_start.has_value()) << "beyond the bound";
}

// The log moved aside for its size tells what the new one does not yet.
TEST_F(LogFile, TheLogMovedAsideIsReadForWhatTheLogLacks) {
  // The current log holds only the newer /t/job start.
  Write("velmoran.log", "2027-01-04 09:00:00 Started /t/job\n");
  Write("velmoran.log.1",
        "2027-01-04 08:00:00 Started /t/old\n2027-01-04 08:30:00 Failed /t/job (access denied)\n"
        "2027-01-04 08:40:00 Started /t/job\n");
  // /t/job takes its start from the current log and its problem from the moved log, while /t/old
  // is found only in the moved log.
  std::vector<EntryReport> entries = Entries({"/t/job", "/t/old"});
  ReadLogStatus(Path("velmoran.log"), entries);
  EXPECT_EQ(entries[0].last_start.value_or(""), "2027-01-04 09:00:00 Started /t/job");
  EXPECT_EQ(entries[0].last_problem.value_or(""),
            "2027-01-04 08:30:00 Failed /t/job (access denied)");
  EXPECT_EQ(entries[1].last_start.value_or(""), "2027-01-04 08:00:00 Started /t/old");
}

TEST_F(LogFile, AMissingLogHasNothingAndAFolderCannotBeRead) {
  std::vector<EntryReport> entries = Entries({"/t/job"});
  // A missing log still counts as readable, with nothing in it, while a folder given as the log
  // does not.
  EXPECT_TRUE(ReadLogStatus(Path("none.log"), entries).readable);
  EXPECT_FALSE(ReadLogStatus(folder_, entries).readable);
  // The failed reads leave the entry as it was.
  EXPECT_FALSE(entries[0].last_start.has_value());
}

}  // namespace
