/*
 * Tests how started programs are followed until they end. It covers the text of an end and of a
 * run's length, and the Ended lines logged at a timer tick, at a new launch or at closing. It also
 * covers IfRunning=skip holding an entry back while its program runs, the bound on followed
 * starts, and a time limit that first asks a program to stop and later forces it. Processes
 * started by the tests are numbered 1, 2 and so on in launch order, as the EndProcess calls
 * address them.
 */
#include "launcher/started_programs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/frm_velmoran.h"
#include "launcher/calendar.h"
#include "launcher/check_entries.h"
#include "launcher/launch_entry.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "support/sandbox.h"

namespace {

struct EndCase {
  std::uint32_t code;
  const char* signal;
  const char* text;
};

class EndTexts : public ::testing::TestWithParam<EndCase> {};

// Only the code and the signal are set; a non-empty signal is told as killed by it instead of the
// code.
TEST_P(EndTexts, SayHowTheProgramEnded) {
  platform::ProcessEnd end;
  end.ended = true;
  end.code = GetParam().code;
  end.signal = GetParam().signal;
  EXPECT_EQ(EndText(end), GetParam().text);
}

// Codes up to 0xBFFFFFFF are written in decimal, as 3221225471 shows; from 0xC0000000 up they are
// written in hex with eight upper-case digits.
INSTANTIATE_TEST_SUITE_P(Table, EndTexts,
                         ::testing::Values(EndCase{3, "", "exit code 3"},
                                           EndCase{255, "", "exit code 255"},
                                           EndCase{0, "SIGSEGV", "killed by SIGSEGV"},
                                           EndCase{0xBFFFFFFFu, "", "exit code 3221225471"},
                                           EndCase{0xC0000005u, "", "exit code 0xC0000005"},
                                           EndCase{0xC000013Au, "", "exit code 0xC000013A"},
                                           EndCase{0xFFFFFFFFu, "", "exit code 0xFFFFFFFF"}));

struct DurationCase {
  std::int64_t seconds;
  const char* text;
};

class Durations : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Durations, AreWholeSecondsThenMinutesThenHours) {
  EXPECT_EQ(DurationText(GetParam().seconds), GetParam().text);
}

// Under a minute gives seconds, under an hour gives minutes and seconds, and from an hour on gives
// hours and minutes with the seconds dropped: 90061 s is 25 h 1 min 1 s, written 25 h 1 min, with
// no days.
INSTANTIATE_TEST_SUITE_P(
    Table, Durations,
    ::testing::Values(DurationCase{0, "0 s"}, DurationCase{59, "59 s"},
                      DurationCase{60, "1 min 0 s"}, DurationCase{185, "3 min 5 s"},
                      DurationCase{3599, "59 min 59 s"}, DurationCase{3600, "1 h 0 min"},
                      DurationCase{7440, "2 h 4 min"}, DurationCase{90061, "25 h 1 min"}));

// Monday 14 December 2026, 08:30:12 UTC.
const std::int64_t kStart = SecondsOf({2026, 12, 14, 2, 8, 30, 12});

class Followed : public Sandbox {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    Write("job.exe", "x");
    WriteEntry("");
  }
  // The tests launch the entry themselves: no walk starts it (Year=2000).
  void WriteEntry(const std::string& if_running) {
    // Without an IfRunning line the entry starts its program even while an earlier run goes on;
    // tests append the line they need.
    Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("velmoran.log") +
                              "\n[1]\nYear=2000\nProgram=" + Path("job.exe") + " --quiet\n" +
                              if_running);
  }
  void Launch() { LaunchEntry("1", IniReadPath("1", "Program")); }
  std::string Value() { return Path("job.exe") + " --quiet"; }
  // The log's lines without their dates: the words up to the first that
  // has no digit, and is no AM or PM, are the date and time.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream log(Read("velmoran.log"));
    std::string line;
    while (std::getline(log, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::size_t at = 0;
      for (;;) {
        const std::size_t blank = line.find(' ', at);
        const std::string word = line.substr(at, blank - at);
        // A word ends the date when it has no digit and is not AM or PM. In 1/4/2027 8:30:00 AM
        // Started x, the first three words are passed and Started x is kept.
        if (blank == std::string::npos || (word.find_first_of("0123456789") == std::string::npos &&
                                           word != "AM" && word != "PM")) {
          break;
        }
        at = blank + 1;
      }
      lines.push_back(line.substr(at));
    }
    return lines;
  }
};

// The first ReportEnds sees a running program and lets nothing go. After exit code 3 and 185 s on
// the clock, the end is told as 3 min 5 s. The second ReportEnds adds no line, because process 1
// is already let go.
TEST_F(Followed, ABadEndIsLoggedOnceWithItsDurationAndLetGo) {
  SetTrueTime(kStart);
  Launch();
  ReportEnds();
  EXPECT_TRUE(Forgotten().empty()) << "still running";
  platform::ProcessEnd end;
  end.code = 3;
  EndProcess(1, end);
  SetTrueTime(kStart + 185);
  ReportEnds();
  ReportEnds();
  const std::string ended = "Ended " + Value() + " (exit code 3 after 3 min 5 s)";
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Started " + Value(), ended}));
  EXPECT_EQ(Forgotten(), std::vector<platform::ProcessId>{1});
}

// The system's measure of the run wins over the clock, as the tick that
// sees the end may come long after it.
TEST_F(Followed, TheSystemsOwnRunTimeIsTheDuration) {
  // A ran_ms of 2999 counts as 2 s, cut down to whole seconds, even though the clock has moved 50
  // s.
  SetTrueTime(kStart);
  Launch();
  platform::ProcessEnd end;
  end.code = 2;
  end.ran_ms = 2999;
  EndProcess(1, end);
  SetTrueTime(kStart + 50);
  ReportEnds();
  EXPECT_EQ(Lines().back(), "Ended " + Value() + " (exit code 2 after 2 s)");
}

TEST_F(Followed, AGoodEndOrAStartWithoutAProcessGivesNoLine) {
  // Exit code 0 from a default ProcessEnd is let go without a line, and a start that gives no
  // process is not followed, so only the two Started lines remain.
  Launch();
  EndProcess(1, {});
  ReportEnds();
  EXPECT_EQ(Forgotten(), std::vector<platform::ProcessId>{1});
  SetLaunchesGiveProcesses(false);
  Launch();
  ReportEnds();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Started " + Value(), "Started " + Value()}));
}

TEST_F(Followed, AnEndIsToldAtTheTickAndAtTheClose) {
  Launch();
  Launch();
  platform::ProcessEnd segv;
  segv.signal = "SIGSEGV";
  EndProcess(1, segv);
  Timer1_Timer();
  EndProcess(2, segv);
  Form_QueryUnload();
  // The tick's walk says once that Year=2000 never comes again.
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Ended " + Value() + " (killed by SIGSEGV after 0 s)");
  EXPECT_EQ(lines[3].rfind("NeverDue " + Value() + " (", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], lines[2]);
  EXPECT_EQ(lines[5].rfind("ShutDown ", 0), 0u) << "the end comes before the last line";
}

struct IfRunningCase {
  const char* name;
  const char* line;
  bool skips;
};

class IfRunning : public Followed, public ::testing::WithParamInterface<IfRunningCase> {};

// The value is trimmed and its case ignored, so " Skip " holds the entry back; anything else, even
// skipp, starts a second copy a minute later.
TEST_P(IfRunning, HoldsBackOnlyWhenItSaysSkip) {
  WriteEntry(GetParam().line);
  SetTrueTime(kStart);
  Launch();
  SetTrueTime(kStart + 60);
  Launch();
  if (GetParam().skips) {
    EXPECT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Lines().back(), "Skipped " + Value() + " (still running since " +
                                  platform::FormatTimeOfDay(platform::LocalAt(kStart)) + ")");
  } else {
    EXPECT_EQ(Launches().size(), 2u);
    EXPECT_EQ(Lines().back(), "Started " + Value());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, IfRunning,
                         ::testing::Values(IfRunningCase{"missing", "", false},
                                           IfRunningCase{"empty", "IfRunning=\n", false},
                                           IfRunningCase{"start", "IfRunning=start\n", false},
                                           IfRunningCase{"misspelt", "IfRunning=skipp\n", false},
                                           IfRunningCase{"skip", "IfRunning=skip\n", true},
                                           IfRunningCase{"blanks_and_case", "IfRunning= Skip \n",
                                                         true}),
                         ByCaseName());

TEST_F(Followed, ASkipEndsWhenTheProgramDoesAndItsEndIsToldFirst) {
  // The end of process 1 is found at the second launch itself, with no ReportEnds, and is logged
  // before the new Started line, timed by the clock at 30 s.
  WriteEntry("IfRunning=skip\n");
  SetTrueTime(kStart);
  Launch();
  platform::ProcessEnd end;
  end.code = 1;
  EndProcess(1, end);
  SetTrueTime(kStart + 30);
  Launch();
  EXPECT_EQ(Launches().size(), 2u);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Started " + Value(),
                                               "Ended " + Value() + " (exit code 1 after 30 s)",
                                               "Started " + Value()}));
}

TEST_F(Followed, AStartOnAnotherDayIsDated) {
  // A run from an earlier day is shown with its date and time; a run from the same day, as in the
  // IfRunning cases, is shown with the time alone.
  WriteEntry("IfRunning=skip\n");
  SetTrueTime(kStart);
  Launch();
  SetTrueTime(kStart + 86400);
  Launch();
  EXPECT_EQ(Lines().back(), "Skipped " + Value() + " (still running since " +
                                  platform::FormatDateTime(platform::LocalAt(kStart)) + ")");
}

TEST_F(Followed, PastTheBoundAStartIsNotFollowedAndThatIsSaidOnce) {
  WriteEntry("IfRunning=skip\n");
  // Starts of another entry fill the bound, so both launches of entry 1 go unfollowed. Neither
  // holds the other back, the Unfollowed line comes once between the two Started lines, and both
  // processes are let go at once.
  for (std::size_t i = 0; i < kMostFollowed; ++i) {
    platform::LaunchResult other;
    other.started = true;
    other.process = 5000 + i;
    FollowStart("2", "other", other);
  }
  Launch();
  Launch();
  EXPECT_EQ(Launches().size(), 2u) << "an unfollowed start holds nothing back";
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("Unfollowed " + Value() + " (1024 started programs", 0), 0u) << lines[1];
  EXPECT_EQ(Forgotten().size(), 2u) << "let go of at once";
}

// A start made up after a sleep is held back the same way.
TEST_F(Followed, ACatchUpStartIsHeldBackToo) {
  // With Minute=31 and CatchUp=1, the check at 08:31 launches the entry. The check at 10:05 makes
  // up 09:31, which is skipped because the 08:31 run has not ended.
  Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("velmoran.log") +
                            "\nCatchUp=1\n[1]\nMinute=31\nIfRunning=skip\nProgram=" + Value() +
                            "\n");
  SetClock({2026, 12, 14, 2, 8, 30, 0});
  CheckEntries();
  SetClock({2026, 12, 14, 2, 8, 31, 0});
  CheckEntries();
  ASSERT_EQ(Launches().size(), 1u);
  SetClock({2026, 12, 14, 2, 10, 5, 0});  // a sleep over 09:31
  CheckEntries();
  EXPECT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Lines().back(), "Skipped " + Value() + " (still running since " +
                                  platform::FormatTimeOfDay({2026, 12, 14, 2, 8, 31, 0}) + ")");
}

// Past its time limit a program is asked to end, with what it started,
// said once as Ended, and no longer holds its entry back; what is left of
// it the grace later is ended by force, and then let go.
TEST_F(Followed, ATimeLimitStopsTheProgram) {
  // Timeout=2 means two minutes. At 119 s nothing is stopped; at 120 s a gentle stop is asked and
  // Ended is logged. kStopGrace seconds later a forced stop follows, and the SIGKILL end only lets
  // process 1 go, leaving the lines Started, Ended and Started.
  WriteEntry("IfRunning=skip\nTimeout=2\n");
  SetTrueTime(kStart);
  Launch();
  SetTrueTime(kStart + 119);
  ReportEnds();
  EXPECT_TRUE(Stops().empty()) << "not before its time";
  SetTrueTime(kStart + 120);
  ReportEnds();
  ASSERT_EQ(Stops().size(), 1u);
  EXPECT_FALSE(Stops()[0].force);
  EXPECT_EQ(Lines().back(), "Ended " + Value() + " (stopped after the 2 min time limit)");
  Launch();
  EXPECT_EQ(Launches().size(), 2u) << "the entry is free again at once";
  SetTrueTime(kStart + 120 + kStopGrace - 1);
  ReportEnds();
  EXPECT_EQ(Stops().size(), 1u) << "the grace";
  SetTrueTime(kStart + 120 + kStopGrace);
  ReportEnds();
  ASSERT_EQ(Stops().size(), 2u);
  EXPECT_TRUE(Stops()[1].force);
  platform::ProcessEnd killed;
  killed.signal = "SIGKILL";
  EndProcess(1, killed);
  ReportEnds();
  EXPECT_EQ(Forgotten(), (std::vector<platform::ProcessId>{1}));
  EXPECT_EQ(Lines().size(), 3u) << "no second Ended line";
}

TEST(Timeout, IsWholeMinutesUpToAWeek) {
  // Accepted values are whole minutes from 1 to 10080, with blanks trimmed and empty meaning 0. A
  // leading zero, a fraction or a sign is refused. ClosestTimeout gives the nearest accepted text:
  // 1 for 0 or 1.5, 10080 past a week, and nothing for negatives or words.
  const struct {
    const char* value;
    int minutes;
    bool known;
    const char* closest;
  } cases[] = {{"", 0, true, ""},          {" 30 ", 30, true, "30"},  {"10080", 10080, true, "10080"},
               {"0", 0, false, "1"},       {"10081", 0, false, "10080"}, {"030", 0, false, "30"},
               {"1.5", 0, false, "1"},     {"-5", 0, false, ""},      {"soon", 0, false, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(TimeoutMinutes(c.value), c.minutes) << c.value;
    EXPECT_EQ(TimeoutKnown(c.value), c.known) << c.value;
    EXPECT_EQ(ClosestTimeout(c.value), c.closest) << c.value;
  }
}

}  // namespace
