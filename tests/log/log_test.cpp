#include "log/log.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "support/sandbox.h"

namespace {

class Log : public Sandbox {
 protected:
  std::string Line(const std::string& message) {
    return platform::FormatDateTime(platform::Now()) + " " + message + platform::kLineEnd;
  }
};

TEST_F(Log, AppendsADatedLineCreatingTheFile) {
  IniWrite("velmoran", "LogFile", Path("run.log"));
  LogEvent(Event::kStarted, "x");
  LogEvent(Event::kShutDown, "x");
  EXPECT_EQ(Read("run.log"), Line("Started x") + Line("ShutDown x"));
}

// A log that cannot take the line does not silence velmoran: the line goes
// to the log beside the executable.
TEST_F(Log, ALogThatCannotBeWrittenFallsBackBesideTheExecutable) {
  const std::string unwritable = Path("missing") + platform::kPathSeparator + "run.log";
  IniWrite("velmoran", "LogFile", unwritable);
  LogEvent(Event::kStarted, "x");
  LogEvent(Event::kShutDown, "x");
  EXPECT_EQ(Read("velmoran.log"), Line("Unwritable " + unwritable + " (its lines go here)") +
                                      Line("Started x") + Line("ShutDown x"));
}

// No LogFile at all (start-up could not write it): the log beside the
// executable, which is what start-up meant to write.
TEST_F(Log, NoLogFileIsTheLogBesideTheExecutable) {
  Write("velmoran.ini", "[velmoran]\nCheckPeriod=35\n");
  LogEvent(Event::kStarted, "m");
  EXPECT_EQ(Read("velmoran.log"), Line("Started m"));
}

// A relative LogFile lies beside the settings file that names it.
TEST_F(Log, ARelativeLogFileIsTakenFromTheSettingsFilesFolder) {
  IniWrite("velmoran", "LogFile", "logs.txt");
  EXPECT_EQ(LogPath(), Path("logs.txt"));
}

TEST_F(Log, ThePathIsTrimmed) {
  Write("velmoran.ini", "[velmoran]\nLogFile=\"   " + Path("run.log") + "  \"\n");
  LogEvent(Event::kStarted, "m");
  EXPECT_EQ(Read("run.log"), Line("Started m"));
}

TEST_F(Log, BlankOrEmptyTurnsTheLogOff) {
  for (const char* value : {"", "   "}) {
    Write("velmoran.ini", std::string("[velmoran]\nLogFile=\"") + value + "\"\n");
    LogEvent(Event::kStarted, "m");
  }
  Write("velmoran.ini", "[velmoran]\n");
  LogEvent(Event::kStarted, "m");
  EXPECT_FALSE(Exists("run.log"));
}

TEST_F(Log, ThePathIsReadAgainForEveryLine) {
  IniWrite("velmoran", "LogFile", Path("a.log"));
  LogEvent(Event::kStarted, "one");
  IniWrite("velmoran", "LogFile", Path("b.log"));
  LogEvent(Event::kStarted, "two");
  EXPECT_EQ(Read("a.log"), Line("Started one"));
  EXPECT_EQ(Read("b.log"), Line("Started two"));
}

TEST_F(Log, AnUnwritableLogIsSkippedAndTheNextLineStillLands) {
  IniWrite("velmoran", "LogFile", Path("missing-folder") + platform::kPathSeparator + "run.log");
  LogEvent(Event::kStarted, "lost");
  EXPECT_FALSE(Exists("missing-folder"));
  IniWrite("velmoran", "LogFile", folder_);  // a folder, not a file
  LogEvent(Event::kStarted, "lost");
  IniWrite("velmoran", "LogFile", Path("run.log"));
  LogEvent(Event::kStarted, "kept");
  EXPECT_EQ(Read("run.log"), Line("Started kept"));
}

TEST_F(Log, TheLineIsDatedByTheClock) {
  IniWrite("velmoran", "LogFile", Path("run.log"));
  SetClock({2031, 7, 4, 6, 13, 5, 9});
  LogEvent(Event::kStarted, "m");
  EXPECT_EQ(Read("run.log"),
            platform::FormatDateTime({2031, 7, 4, 6, 13, 5, 9}) + " Started m" + platform::kLineEnd);
}

// Past LogLimit the log is moved aside to .1, replacing an older one, and
// begun anew with the line; 0 never moves it.
TEST_F(Log, PastItsLimitTheLogIsMovedAside) {
  Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("run.log") + "\nLogLimit=1\n");
  Write("run.log.1", "older\n");
  const std::string full((1u << 20) - 10, 'x');
  Write("run.log", full);
  LogEvent(Event::kStarted, "a");
  EXPECT_EQ(Read("run.log"), Line("Started a"));
  EXPECT_EQ(Read("run.log.1"), full);
  IniWrite("velmoran", "LogLimit", "0");
  Write("run.log", full);
  LogEvent(Event::kStarted, "b");
  EXPECT_EQ(Read("run.log"), full + Line("Started b"));
}

struct LimitCase {
  const char* value;
  std::uint64_t bytes;
  bool known;
};

TEST(LogLimit, IsWholeMiBOrTheDefault) {
  for (const LimitCase& c : {LimitCase{"", 8u << 20, true}, LimitCase{" 1 ", 1u << 20, true},
                             LimitCase{"0", 0, true}, LimitCase{"1.5", 8u << 20, false},
                             LimitCase{"-1", 8u << 20, false}, LimitCase{"2M", 8u << 20, false},
                             LimitCase{"1048577", 8u << 20, false},
                             LimitCase{"1048576", std::uint64_t{1} << 40, true}}) {
    EXPECT_EQ(LogLimitBytes(c.value), c.bytes) << c.value;
    EXPECT_EQ(LogLimitKnown(c.value), c.known) << c.value;
  }
}

// Nothing is written after the ShutDown line: the log ends there.
TEST_F(Log, NothingFollowsTheShutDownLine) {
  IniWrite("velmoran", "LogFile", Path("run.log"));
  LogEvent(Event::kShutDown, "x");
  LogEvent(Event::kFailed, "y", "late");
  EXPECT_EQ(Read("run.log"), Line("ShutDown x"));
}

}  // namespace
