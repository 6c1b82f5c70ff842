#include "launcher/repeats.h"

#include <gtest/gtest.h>

#include "launcher/calendar.h"
#include "launcher/launch_entry.h"
#include "launcher/started_programs.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "support/sandbox.h"

namespace {

// Monday 14 December 2026, 08:30:00 UTC.
const std::int64_t kStart = SecondsOf({2026, 12, 14, 2, 8, 30, 0});

class Repeats : public Sandbox {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    Write("job.exe", "x");
    Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("velmoran.log") +
                              "\n[1]\nIfRunning=skip\nProgram=" + Value() + "\n");
  }
  std::string Value() { return Path("job.exe"); }
  // The entry launched once a minute, from minute first to minute last.
  void EveryMinute(int first, int last) {
    for (int minute = first; minute <= last; ++minute) {
      SetTrueTime(kStart + 60 * minute);
      LaunchEntry("1", Value());
    }
  }
  std::string Since(int minute) {
    return platform::FormatTimeOfDay(platform::LocalAt(kStart + 60 * minute));
  }
};

// A hung job under IfRunning=skip: one line when it starts being skipped,
// then one an hour, not one a minute.
TEST_F(Repeats, AHungJobIsSaidOnceAnHour) {
  EveryMinute(0, 121);
  const std::string skipped = "Skipped " + Value() + " (still running since " + Since(0);
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{"Started " + Value(), skipped + ")",
                                      skipped + "; again 60 times since " + Since(2) + ")",
                                      skipped + "; again 60 times since " + Since(62) + ")"}));
}

// The count is said at once when the run ends: a start, another problem,
// or velmoran stopping. Ended lines are never folded.
TEST_F(Repeats, AnEndOfTheRunSaysTheCountAtOnce) {
  Write("velmoran.ini",
        "[velmoran]\nLogFile=" + Path("velmoran.log") + "\n[1]\nProgram=" + Value() + "\n");
  platform::LaunchResult failed;
  failed.why = "access denied";
  SetLaunchResult(failed);
  EveryMinute(0, 4);
  failed.why = "no memory";
  SetLaunchResult(failed);
  EveryMinute(5, 6);
  SetLaunchResult(platform::LaunchResult{true, "", 0});
  EveryMinute(7, 7);
  SetLaunchResult(failed);
  EveryMinute(8, 9);
  EndAllRepeats();
  const std::string denied = "Failed " + Value() + " (access denied";
  const std::string memory = "Failed " + Value() + " (no memory";
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{
                denied + ")", denied + "; again 4 times since " + Since(1) + ")", memory + ")",
                memory + "; again 1 time since " + Since(6) + ")", "Started " + Value(),
                memory + ")", memory + "; again 1 time since " + Since(9) + ")"}));
}

// Each entry has its own run.
TEST_F(Repeats, EntriesAreFoldedApart) {
  for (int minute = 0; minute < 3; ++minute) {
    SayProblem("1", Event::kFailed, "a", "x");
    SayProblem("2", Event::kFailed, "a", "x");
  }
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Failed a (x)", "Failed a (x)"}));
}

}  // namespace
