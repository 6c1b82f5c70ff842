#include "launcher/check_entries.h"

#include <gtest/gtest.h>

#include "settings/ini.h"
#include "support/sandbox.h"

namespace {

class Walk : public Sandbox {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    for (const char* name : {"a.exe", "b.exe", "c.exe", "d.exe"}) Write(name, "x");
  }
  // Section n of the settings file, from "key=value" lines.
  std::string Entry(int n, const std::string& lines) {
    return "[" + std::to_string(n) + "]\n" + lines;
  }
  std::string Program(const char* name) { return "Program=" + Path(name) + "\n"; }
  std::vector<std::string> Started() {
    std::vector<std::string> files;
    for (const RecordedLaunch& l : Launches()) files.push_back(l.file);
    return files;
  }
  std::vector<std::string> Files(std::initializer_list<const char*> names) {
    std::vector<std::string> files;
    for (const char* name : names) files.push_back(Path(name));
    return files;
  }
};

// Monday 14 December 2026, 08:30.
const platform::LocalTime kMonday0830 = {2026, 12, 14, 2, 8, 30, 12};

TEST_F(Walk, TheOverviewExampleRunsAtItsMinute) {
  Write("velmoran.ini",
        Entry(1, "Day=Monday,Tuesday,Wednesday,Thursday,Friday\nHour=8\nMinute=30\n" +
                     Program("a.exe")) +
            Entry(2, "Date=1\nHour=0\nMinute=0\n" + Program("b.exe")));
  SetClock(kMonday0830);
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe"}));
  SetClock({2027, 1, 1, 6, 0, 0});
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe", "b.exe"}));
}

TEST_F(Walk, AllSixFieldsMustAccept) {
  struct {
    const char* field;
    bool starts;
  } const cases[] = {
      {"Year=2026", true}, {"Year=2025", false}, {"Month=December", true}, {"Month=12", false},
      {"Date=14", true},   {"Date=15", false},   {"Day=monday", true},     {"Day=Sunday", false},
      {"Hour=8", true},    {"Hour=08", false},   {"Minute=0,30", true},    {"Minute=3", false},
  };
  SetClock(kMonday0830);
  for (const auto& c : cases) {
    Write("velmoran.ini", Entry(1, std::string(c.field) + "\n" + Program("a.exe")));
    ResetWalk();
    const std::size_t before = Launches().size();
    CheckEntries();
    EXPECT_EQ(Launches().size() - before, c.starts ? 1u : 0u) << c.field;
  }
}

// The walk cannot see past the room of the section list: it says once which
// entries it never reads, and not again at the next minute.
TEST_F(Walk, EntriesPastTheSectionListAreSaidOnce) {
  std::string text = "[velmoran]\nLogFile=" + Path("velmoran.log") + "\n";
  for (int n = 1; n <= 8000; ++n) text += "[" + std::to_string(n) + "]\nYear=2000\n";
  Write("velmoran.ini", text);
  SetClock(kMonday0830);
  CheckEntries();
  SetClock({2026, 12, 14, 2, 8, 31, 0});
  CheckEntries();
  const std::string log = Read("velmoran.log");
  EXPECT_NE(log.find("Unread ["), std::string::npos) << log;
  EXPECT_EQ(log.find("Unread ["), log.rfind("Unread [")) << log;
  EXPECT_NE(log.find("and every later entry"), std::string::npos) << log;
}

TEST_F(Walk, DateAndDayAreBothRequired) {
  // The 14th is a Monday: a Friday list stops it even though the date fits.
  Write("velmoran.ini", Entry(1, "Date=14\nDay=Friday\n" + Program("a.exe")));
  SetClock(kMonday0830);
  CheckEntries();
  EXPECT_TRUE(Launches().empty());
}

TEST_F(Walk, OnlyTheFirstTickOfAMinuteWalks) {
  Write("velmoran.ini", Entry(1, Program("a.exe")));
  SetClock(kMonday0830);
  CheckEntries();
  // An edit in the same minute is not seen until the next one.
  Write("velmoran.ini", Entry(1, Program("a.exe")) + Entry(2, Program("b.exe")));
  SetClock({2026, 12, 14, 2, 8, 30, 47});
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe"}));
  SetClock({2026, 12, 14, 2, 8, 31, 5});
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe", "a.exe", "b.exe"}));
}

// After a clock set back by hours, only the minute of the hour tells.
TEST_F(Walk, AClockSetBackByHoursLooksAtTheMinuteOfTheHourOnly) {
  Write("velmoran.ini", Entry(1, "Hour=7\nMinute=5\n" + Program("a.exe")) +
                            Entry(2, "Hour=7\nMinute=4\n" + Program("b.exe")));
  SetClock({2026, 12, 14, 2, 10, 5});
  CheckEntries();
  SetClock({2026, 12, 14, 2, 7, 5});  // set back three hours: same minute
  CheckEntries();
  EXPECT_TRUE(Launches().empty());
  SetClock({2026, 12, 14, 2, 7, 4});  // another minute of the hour: walks again
  CheckEntries();
  EXPECT_EQ(Started(), Files({"b.exe"}));
}

TEST_F(Walk, StopsAtTheFirstGap) {
  Write("velmoran.ini",
        Entry(1, Program("a.exe")) + Entry(2, Program("b.exe")) + Entry(4, Program("d.exe")));
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe", "b.exe"}));
}

TEST_F(Walk, DueEntriesStartLowestNumberFirstWhateverTheFileOrder) {
  Write("velmoran.ini",
        Entry(3, Program("c.exe")) + Entry(1, Program("a.exe")) + Entry(2, Program("b.exe")));
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe", "b.exe", "c.exe"}));
}

TEST_F(Walk, ABlankProgramNeverStartsAndWritesNoLine) {
  IniWrite("velmoran", "LogFile", Path("velmoran.log"));
  IniWrite("1", "Program", "   ");
  IniWrite("2", "Minute", "30");
  IniWrite("3", "Program", Path("c.exe"));
  CheckEntries();
  EXPECT_EQ(Started(), Files({"c.exe"}));
  const std::string log = Read("velmoran.log");
  EXPECT_EQ(log.find("Started"), log.rfind("Started"));
}

TEST_F(Walk, NumbersStartAtOneWithoutLeadingZeros) {
  Write("velmoran.ini", Entry(0, Program("a.exe")) + "[01]\n" + Program("b.exe"));
  CheckEntries();
  EXPECT_TRUE(Launches().empty());
}

TEST_F(Walk, EveryMinuteOnceWithTicksEvery59Seconds) {
  Write("velmoran.ini", Entry(1, Program("a.exe")));
  int seconds = 0;
  for (int tick = 0; tick < 120; ++tick, seconds += 59) {
    const int minute = (seconds / 60) % 60;
    SetClock({2026, 12, 14, 2, 8 + seconds / 3600, minute, seconds % 60});
    CheckEntries();
  }
  // 120 ticks of 59 s span 7021 s: minutes 0 through 117, each once.
  EXPECT_EQ(Launches().size(), 118u);
}

TEST_F(Walk, EmptyEntriesDoNotEndTheWalk) {
  std::string text;
  for (int n = 1; n <= 200; ++n) text += "[" + std::to_string(n) + "]\n";
  Write("velmoran.ini", text + Entry(201, Program("a.exe")));
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe"}));
}

TEST_F(Walk, AnUnreadableFileStartsNothing) {
  Write("velmoran.ini", Entry(1, Program("a.exe")));
  FailReads(true);
  // Unreadable means no section at all, not sections whose values read empty.
  EXPECT_FALSE(IniSectionExists("1"));
  CheckEntries();
  EXPECT_TRUE(Launches().empty());
  FailReads(false);
  SetClock({2026, 12, 14, 2, 8, 31});
  CheckEntries();
  EXPECT_EQ(Started(), Files({"a.exe"}));
}

}  // namespace

namespace {

// An entry that can never start is said once; again only when the file
// changes and the entry is another such, and not once it can start.
TEST_F(Walk, AnEntryThatNeverStartsIsSaidOnce) {
  const auto lines = [this] {
    return Exists("velmoran.log") ? LogMessages() : std::vector<std::string>{};
  };
  Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("velmoran.log") + "\n" +
                            Entry(1, "Month=February\nDate=31\n" + Program("a.exe")) +
                            Entry(2, "Year=2025\n" + Program("b.exe")) +
                            Entry(3, "Hour=9\n" + Program("c.exe")));
  SetClock(kMonday0830);
  CheckEntries();
  SetClock({2026, 12, 14, 2, 8, 31, 0});
  CheckEntries();
  const std::string why =
      " (its fields accept no minute from now on, so it never starts; velmoran-check says which)";
  EXPECT_EQ(lines(), (std::vector<std::string>{"NeverDue " + Path("a.exe") + why,
                                               "NeverDue " + Path("b.exe") + why}));
  // The file changes: entry 1 can start now, entry 2 never can still (as
  // it was), entry 3 never can any more.
  Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("velmoran.log") + "\n" +
                            Entry(1, "Month=February\nDate=28\n" + Program("a.exe")) +
                            Entry(2, "Year=2025\n" + Program("b.exe")) +
                            Entry(3, "Hour=25\n" + Program("c.exe")));
  SetClock({2026, 12, 14, 2, 8, 32, 0});
  CheckEntries();
  EXPECT_EQ(lines().size(), 3u);
  EXPECT_EQ(lines().back(), "NeverDue " + Path("c.exe") + why);
}

}  // namespace
