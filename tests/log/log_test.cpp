#include "log/log.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/ini.h"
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

}  // namespace
