#include "app/start_up.h"

#include "app/refusals.h"
#include "log/log.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_loop.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/refusal.h"
#include "settings/check_period.h"
#include "settings/ini.h"
#include "support/sandbox.h"

namespace {

struct PeriodCase {
  const char* before;  // nullptr: no key at all
  const char* after;
  std::uint32_t interval_ms;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << (c.before ? c.before : "(no key)"); }

class CheckPeriod : public Sandbox, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(CheckPeriod, IsCorrectedInTheFile) {
  const PeriodCase& c = GetParam();
  if (c.before != nullptr) IniWrite("velmoran", "CheckPeriod", c.before);
  Main();
  EXPECT_EQ(IniRead("velmoran", "CheckPeriod"), c.after);
  EXPECT_EQ(platform::Timer1Interval(), c.interval_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckPeriod,
    ::testing::Values(PeriodCase{nullptr, "35", 35000}, PeriodCase{"", "35", 35000},
                      PeriodCase{"0", "1", 1000}, PeriodCase{"-5", "1", 1000},
                      PeriodCase{"abc", "1", 1000}, PeriodCase{"0.5", "1", 1000},
                      PeriodCase{"120", "59", 59000}, PeriodCase{"59.5", "59", 59000},
                      PeriodCase{"2.5", "2.5", 2500}, PeriodCase{"1", "1", 1000},
                      PeriodCase{"59", "59", 59000}));

using Start = Sandbox;

TEST_F(Start, FirstStartInAnEmptyFolderWritesTheOwnSectionAndOneLine) {
  Main();
  const std::string own = "velmoran";
  EXPECT_EQ(IniRead(own, "Program"), ProgramPath());
  EXPECT_EQ(IniRead(own, "IniFile"), Path("velmoran.ini"));
  EXPECT_EQ(IniRead(own, "LogFile"), Path("velmoran.log"));
  EXPECT_EQ(IniRead(own, "CheckPeriod"), "35");
  EXPECT_EQ(Read("velmoran.log"), platform::FormatDateTime(platform::Now()) + " Started " +
                                      ProgramPath() + platform::kLineEnd);
}

TEST_F(Start, RestoresAHandEditedProgramAndKeepsAnEmptyLogFile) {
  Write("velmoran.ini", "[velmoran]\nProgram=elsewhere\nLogFile=\n");
  Main();
  EXPECT_EQ(IniRead("velmoran", "Program"), ProgramPath());
  EXPECT_EQ(IniRead("velmoran", "LogFile"), "");
  EXPECT_FALSE(Exists("velmoran.log"));
}

TEST_F(Start, WritesItsSectionIntoTheRedirectedFile) {
  Write("velmoran.ini", "[velmoran]\nIniFile=" + Path("other.ini") + "\nLogFile=\n");
  Main();
  EXPECT_EQ(IniRead("velmoran", "Program", Path("other.ini")), ProgramPath());
  EXPECT_EQ(IniRead("velmoran", "IniFile", Path("other.ini")), Path("other.ini"));
  EXPECT_EQ(IniRead("velmoran", "CheckPeriod", Path("other.ini")), "35");
  EXPECT_EQ(IniRead("velmoran", "CheckPeriod", Path("velmoran.ini")), "");
}

TEST_F(Start, AnUnwritableFileStillGivesAWorkingPeriod) {
  Write("velmoran.ini", "[velmoran]\nCheckPeriod=120\nLogFile=\n");
  FailWrites(true);
  Main();
  EXPECT_EQ(IniRead("velmoran", "CheckPeriod"), "120");
  EXPECT_EQ(TimerInterval(ValueNumber(IniRead("velmoran", "CheckPeriod"))), 59000u);
  EXPECT_EQ(platform::Timer1Interval(), 59000u);
}

platform::Refusal RefuseOther(const char* file) {
  const std::string name = file;
  if (name.size() >= 9 && name.compare(name.size() - 9, 9, "other.ini") == 0)
    return {platform::RefusalCode::kAnyoneWrites};
  return platform::SystemProfile.ProfileFileRefusal(file);
}

// The default file is trusted when only its IniFile target is refused: its
// CheckPeriod still says how often to look.
TEST_F(Start, ARefusedTargetLeavesTheDefaultFilesPeriod) {
  Write("velmoran.ini", "[velmoran]\nIniFile=" + Path("other.ini") + "\nCheckPeriod=7\nLogFile=\n");
  Write("other.ini", "[velmoran]\nCheckPeriod=50\n");
  platform::ProfileFunctions profile = platform::SystemProfile;
  profile.ProfileFileRefusal = RefuseOther;
  platform::seams.Profile = profile;
  Main();
  EXPECT_EQ(platform::Timer1Interval(), 7000u);
  EXPECT_EQ(Read("other.ini"), "[velmoran]\nCheckPeriod=50\n") << "a refused file is not written";
}

// A period that could not be written is the one that would have been: the
// default for an empty one, not the lower bound.
TEST_F(Start, AnUnwritableEmptyPeriodIsTheDefault) {
  Write("velmoran.ini", "[velmoran]\nLogFile=\n");
  FailWrites(true);
  Main();
  EXPECT_EQ(IniRead("velmoran", "CheckPeriod"), "");
  EXPECT_EQ(platform::Timer1Interval(), 35000u);
}

// One write of start-up fails (a disk full just then) and the next would
// succeed: nothing start-up did not mean is saved, and it goes on with what
// it meant to write.
struct FailedWriteCase {
  const char* name;
  const char* settings;  // the file before the start
  const char* failing_key;
  const char* check_period;  // in the file after the start
  std::uint32_t interval_ms;
};

void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public Sandbox, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWrite, StartUpGoesOnWithWhatItMeantToWrite) {
  const FailedWriteCase& c = GetParam();
  Write("velmoran.ini", c.settings);
  FailNextWritesOf(c.failing_key, 1);
  Main();
  EXPECT_EQ(IniRead("velmoran", "CheckPeriod"), c.check_period);
  EXPECT_EQ(platform::Timer1Interval(), c.interval_ms);
  // The log is the one start-up meant to name, and the start line names
  // the program's own path, whatever the file kept; one more line names the
  // key that could not be written.
  ASSERT_TRUE(Exists("velmoran.log"));
  const std::string date = platform::FormatDateTime(platform::Now());
  EXPECT_EQ(Read("velmoran.log"),
            date + " Started " + ProgramPath() + platform::kLineEnd + date + " Unwritten " +
                Path("velmoran.ini") + " (" + c.failing_key +
                " could not be written; velmoran goes on with what it meant to write)" +
                platform::kLineEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedWrite,
    ::testing::Values(
        FailedWriteCase{"an empty CheckPeriod stays empty, not 1", "[velmoran]\nCheckPeriod=\n",
                        "CheckPeriod", "", 35000},
        FailedWriteCase{"a missing CheckPeriod stays missing", "", "CheckPeriod", "", 35000},
        FailedWriteCase{"a period too long keeps its bound", "[velmoran]\nCheckPeriod=300\n",
                        "CheckPeriod", "300", 59000},
        FailedWriteCase{"no LogFile: the log beside the executable", "", "LogFile", "35", 35000},
        FailedWriteCase{"an old Program: the start line names this one",
                        "[velmoran]\nProgram=/old/tool\n", "Program", "35", 35000}),
    ByCaseName());

}  // namespace

// A folder moved or copied since the last start: what velmoran wrote there
// names the files here; what the user wrote stays.
class Moved : public Sandbox {
 protected:
  // A path in the folder the program was in before.
  std::string Old(const std::string& name) {
    return Path("old") + platform::kPathSeparator + name;
  }
  std::string Exe() { return platform::FileNameOf(ProgramPath()); }
};

TEST_F(Moved, WhatVelmoranWroteFollowsTheFolder) {
  Write("velmoran.ini", "[velmoran]\nProgram=" + Old(Exe()) + "\nIniFile=" + Old("velmoran.ini") +
                            "\nLogFile=" + Old("velmoran.log") + "\n");
  EXPECT_EQ(IniPath(), Path("velmoran.ini")) << "in effect before any write";
  EXPECT_EQ(LogPath(), Path("velmoran.log"));
  Main();
  const std::string file = Path("velmoran.ini");
  EXPECT_EQ(IniReadPath("velmoran", "IniFile", file), file);
  EXPECT_EQ(IniReadPath("velmoran", "LogFile", file), Path("velmoran.log"));
  EXPECT_EQ(IniReadPath("velmoran", "Program", file), ProgramPath());
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               "Started " + ProgramPath(),
                               "Moved " + Path("old") + " (now in " + folder_ +
                                   ": the settings file and log velmoran named there are the "
                                   "ones here)"}));
  ResetRefusals();
  Main();
  EXPECT_EQ(LogMessages().size(), 3u) << "said once";
}

TEST_F(Moved, WhatTheUserWroteStays) {
  Write("other.ini", "[velmoran]\nLogFile=" + Old("velmoran.log") + "\n");
  Write("velmoran.ini", "[velmoran]\nProgram=" + Old(Exe()) + "\nIniFile=" + Path("other.ini") +
                            "\nLogFile=" + Old("mine.log") + "\n");
  Main();
  EXPECT_EQ(IniPath(), Path("other.ini")) << "a redirect the user wrote";
  EXPECT_EQ(IniReadPath("velmoran", "LogFile", Path("velmoran.ini")), Old("mine.log"));
  EXPECT_EQ(IniReadPath("velmoran", "LogFile"), Path("velmoran.log")) << "velmoran's own default";
  EXPECT_EQ(IniReadPath("velmoran", "Program", Path("velmoran.ini")), ProgramPath());
  EXPECT_TRUE(Exists("velmoran.log"));
}

// Another program's path, or a relative one, is no old place of velmoran's.
TEST_F(Moved, OnlyVelmoransOwnPathIsAMove) {
  for (const std::string& program : {Old("tool"), Exe(), std::string()}) {
    Write("velmoran.ini", "[velmoran]\nProgram=" + program + "\nIniFile=" + Old("velmoran.ini") +
                              "\n");
    EXPECT_EQ(MovedFromOf(platform::ExecutablePath()), "") << program;
    EXPECT_EQ(IniPath(), Old("velmoran.ini")) << program;
  }
}
