#include "log/log.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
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
  LogLine("Started x");
  LogLine("ShutDown x");
  EXPECT_EQ(Read("run.log"), Line("Started x") + Line("ShutDown x"));
}

TEST_F(Log, ThePathIsTrimmed) {
  Write("velmoran.ini", "[velmoran]\nLogFile=\"   " + Path("run.log") + "  \"\n");
  LogLine("m");
  EXPECT_EQ(Read("run.log"), Line("m"));
}

TEST_F(Log, BlankOrEmptyTurnsTheLogOff) {
  for (const char* value : {"", "   "}) {
    Write("velmoran.ini", std::string("[velmoran]\nLogFile=\"") + value + "\"\n");
    LogLine("m");
  }
  Write("velmoran.ini", "[velmoran]\n");
  LogLine("m");
  EXPECT_FALSE(Exists("run.log"));
}

TEST_F(Log, ThePathIsReadAgainForEveryLine) {
  IniWrite("velmoran", "LogFile", Path("a.log"));
  LogLine("one");
  IniWrite("velmoran", "LogFile", Path("b.log"));
  LogLine("two");
  EXPECT_EQ(Read("a.log"), Line("one"));
  EXPECT_EQ(Read("b.log"), Line("two"));
}

TEST_F(Log, AnUnwritableLogIsSkipped) {
  IniWrite("velmoran", "LogFile", Path("missing-folder") + "/run.log");
  LogLine("m");  // nothing to see, and above all no crash
  IniWrite("velmoran", "LogFile", folder_);
  LogLine("m");
  SUCCEED();
}

TEST_F(Log, TheDateComesFromTheClock) {
  SetClock(At(2031, 7, 4, 6, 13, 5, 9));
  const std::string text = platform::FormatDateTime(platform::Now());
  EXPECT_NE(text.find("05"), std::string::npos) << text;
  EXPECT_NE(text.find("09"), std::string::npos) << text;
  EXPECT_NE(text.find("31"), std::string::npos) << text;
}

}  // namespace
