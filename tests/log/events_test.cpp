/*
 * Tests the grammar of log lines. Each event word's message is written by EventMessage and parsed
 * back by ReadEventLine after a date in three formats, with one table row per word. A second test
 * checks lines that must not parse.
 */
#include "log/events.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace {

// A row of the grammar table: the event, its value and reason, and the whole message they make.
struct GrammarCase {
  Event event;
  const char* value;
  const char* reason;
  const char* message;
};

// Names the row by its message when gtest prints a failing parameter.
void PrintTo(const GrammarCase& c, std::ostream* os) { *os << c.message; }

class Grammar : public ::testing::TestWithParam<GrammarCase> {};

// Each word's line, written and read back as velmoran-check reads it,
// behind dates as either system writes them.
TEST_P(Grammar, EachWordIsWrittenAndReadBack) {
  // A message is the word, a blank and the value, then the reason in parentheses when there is
  // one. Reading strips any of the three date forms, including the one ending in AM.
  const GrammarCase& c = GetParam();
  EXPECT_EQ(EventMessage(c.event, c.value, c.reason), c.message);
  for (const char* date : {"2027-01-04 08:30:00 ", "1/4/2027 8:30:00 AM ", "04.01.27 08:30:00 "}) {
    const std::string line = date + std::string(c.message);
    const std::optional<EventLine> read = ReadEventLine(line);
    ASSERT_TRUE(read) << line;
    EXPECT_EQ(read->event, c.event) << line;
    EXPECT_EQ(read->value, c.value) << line;
    EXPECT_EQ(read->reason, c.reason) << line;
  }
}

// A value may hold parentheses. For Ended the reason is the last parenthesised group, so /a (b)
// stays whole. Started takes no reason, so its (nightly) stays part of the value.
INSTANTIATE_TEST_SUITE_P(
    Table, Grammar,
    ::testing::Values(
        GrammarCase{Event::kStarted, "/opt/backup --quiet (nightly)", "",
                    "Started /opt/backup --quiet (nightly)"},
        GrammarCase{Event::kFailed, "C:\\x.txt", "no program is associated",
                    "Failed C:\\x.txt (no program is associated)"},
        GrammarCase{Event::kEnded, "/a (b)", "exit code 3 after 2 s",
                    "Ended /a (b) (exit code 3 after 2 s)"},
        GrammarCase{Event::kSkipped, "/a", "still running since 08:30:00",
                    "Skipped /a (still running since 08:30:00)"},
        GrammarCase{Event::kMissed, "/a", "2027-01-04 09:00:00, 1 time",
                    "Missed /a (2027-01-04 09:00:00, 1 time)"},
        GrammarCase{Event::kUnstartable, "jobs/ok.sh", "no file jobs/ok.sh",
                    "Unstartable jobs/ok.sh (no file jobs/ok.sh)"},
        GrammarCase{Event::kNeverDue, "/a", "Date=31 and Month=February",
                    "NeverDue /a (Date=31 and Month=February)"},
        GrammarCase{Event::kUnkept, "out.txt", "/a.txt is a document",
                    "Unkept out.txt (/a.txt is a document)"},
        GrammarCase{Event::kUnfollowed, "/a", "1024", "Unfollowed /a (1024)"},
        GrammarCase{Event::kRefused, "/v.ini", "anyone may write it",
                    "Refused /v.ini (anyone may write it)"},
        GrammarCase{Event::kBusy, "/v.ini", "another velmoran runs on it",
                    "Busy /v.ini (another velmoran runs on it)"},
        GrammarCase{Event::kUnwritable, "/l.log", "its lines go here",
                    "Unwritable /l.log (its lines go here)"},
        GrammarCase{Event::kUnread, "[6774] and every later entry", "full",
                    "Unread [6774] and every later entry (full)"},
        GrammarCase{Event::kUnclaimed, "/v.ini", "no room", "Unclaimed /v.ini (no room)"},
        GrammarCase{Event::kClaimed, "C:\\v.ini", "Global\\velmoran-1 is held",
                    "Claimed C:\\v.ini (Global\\velmoran-1 is held)"},
        GrammarCase{Event::kMissing, "/v.ini", "it is not there",
                    "Missing /v.ini (it is not there)"},
        GrammarCase{Event::kUnwritten, "/v.ini", "LogFile could not be written",
                    "Unwritten /v.ini (LogFile could not be written)"},
        GrammarCase{Event::kMoved, "/home/ann/fake", "now in /home/ann/fake2",
                    "Moved /home/ann/fake (now in /home/ann/fake2)"},
        GrammarCase{Event::kShutDown, "/opt/velmoran", "", "ShutDown /opt/velmoran"}),
    [](const ::testing::TestParamInfo<GrammarCase>& info) {
      // Each test is named by its row's event word, as WordOf gives it.
      return std::string(WordOf(info.param.event).word);
    });

// A line of no word of the table, or a word without the shape of its
// lines, is no line about anything.
TEST(Grammar, OtherLinesAreNotRead) {
  // An empty line, a date alone, an unknown word, Failed without its parenthesised reason and
  // Started with no value all read as nothing.
  for (const char* line : {"", "2027-01-04 08:30:00", "2027-01-04 08:30:00 Hello /a",
                           "2027-01-04 08:30:00 Failed /a", "2027-01-04 08:30:00 Started"}) {
    EXPECT_FALSE(ReadEventLine(line)) << line;
  }
}

}  // namespace
