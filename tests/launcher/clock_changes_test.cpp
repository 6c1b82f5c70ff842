// Every real minute handled once, through sleep, clocks set by hand and
// daylight saving in real zones' rules, driven through the clock seam with
// a true time and the local time its zone gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/clock_notes.h"
#include "launcher/schedule.h"
#include "launcher/calendar.h"
#include "launcher/check_entries.h"
#include "launcher/entry_rules.h"
#include "launcher/matching.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "settings/ini.h"
#include "support/sandbox.h"

namespace {

// Ticks at that second (30 unless said) of every true minute from `from` to
// `to`, both in.
struct Span {
  // True seconds of a minute's start. The loop in the test steps by 60 from here and stops once
  // past `to`, so a span with from equal to to ticks once.
  std::int64_t from;
  std::int64_t to;
  // Seconds such as 2 or 58 let a case tick just after or just before a minute boundary, as the
  // case corrected back 4 seconds does.
  int second = 30;
};

// One row of the table: the settings to write, the ticks to drive and what must come of them.
struct ClockCase {
  const char* name;
  // The zone handed to SetZone, which decides the local time each true tick reads as.
  const FakeZone* zone;
  std::vector<std::string> entries;  // "Hour=2\nMinute=30": entry n+1, starting x<n>
  std::vector<Span> ticks;
  // True writes CatchUp=1 into the [velmoran] section.
  bool catch_up;
  std::vector<std::string> started;  // "x0 02:30": what started, at which local minute
  std::vector<std::string> log;      // pieces of lines the log must hold
};

// Lets gtest print a case as its name rather than as raw bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// Seconds in n minutes, so spans can be written as offsets from kMonday0859.
std::int64_t Minutes(int n) { return n * 60; }

// Most UTC cases are written as offsets from this minute.
const std::int64_t kMonday0859 = Utc(2026, 12, 14, 8, 59);

// A worked row: "a sleep of three hours" ticks at 08:59 and 11:59. Minute=59 starts at both ticks,
// and 09:59 and 10:59 fall between them, so the log names the first of them with "2 times". In the
// rows for Berlin and New York, an entry with a fixed Hour starts once in a repeated hour, while
// an open Hour starts in both passes. In a skipped hour, the Hour=2 and Minute=30 entry starts at
// 03:00.
const ClockCase kCases[] = {
    {"a sleep across minutes",
     &kUtc,
     {"Hour=9\nMinute=0", "Hour=9\nMinute=3", "Hour=9\nMinute=6"},
     {{kMonday0859 - Minutes(1), kMonday0859},
      {kMonday0859 + Minutes(7), kMonday0859 + Minutes(7)}},
     false,
     {"x2 09:06"},
     {"Missed PATHx0 (2026-12-14 09:00, 1 time)", "Missed PATHx1 (2026-12-14 09:03, 1 time)"}},
    {"a sleep across minutes, caught up",
     &kUtc,
     {"Hour=9\nMinute=0", "Hour=9\nMinute=3", "Hour=9\nMinute=6"},
     {{kMonday0859, kMonday0859}, {kMonday0859 + Minutes(7), kMonday0859 + Minutes(7)}},
     true,
     {"x0 09:06", "x1 09:06", "x2 09:06"},
     {}},
    {"a sleep of exactly one hour",
     &kUtc,
     {"Minute=59", "Minute=30"},
     {{kMonday0859, kMonday0859}, {kMonday0859 + Minutes(60), kMonday0859 + Minutes(60)}},
     false,
     {"x0 08:59", "x0 09:59"},
     {"Missed PATHx1 (2026-12-14 09:30, 1 time)"}},
    {"a sleep of three hours",
     &kUtc,
     {"Minute=59"},
     {{kMonday0859, kMonday0859}, {kMonday0859 + Minutes(180), kMonday0859 + Minutes(180)}},
     false,
     {"x0 08:59", "x0 11:59"},
     {"Missed PATHx0 (2026-12-14 09:59, 2 times)"}},
    {"a sleep of two days",
     &kUtc,
     {"Hour=8\nMinute=59"},
     {{kMonday0859, kMonday0859}, {kMonday0859 + Minutes(2880), kMonday0859 + Minutes(2880)}},
     false,
     {"x0 08:59", "x0 08:59"},
     {"Missed PATHx0 (2026-12-15 08:59, 1 time)"}},
    {"a clock set forward",
     &kUtc,
     {"Hour=9\nMinute=15", "Hour=9\nMinute=40"},
     {{kMonday0859, kMonday0859}, {kMonday0859 + Minutes(31), kMonday0859 + Minutes(31)}},
     false,
     {},
     {"Missed PATHx0 (2026-12-14 09:15, 1 time)"}},
    {"a clock set back a minute walks the minute again",
     &kUtc,
     {"Minute=58,59"},
     {{kMonday0859, kMonday0859}, {kMonday0859 - Minutes(1), kMonday0859 - Minutes(1)}},
     false,
     {"x0 08:59", "x0 08:58"},
     {}},
    {"a clock set back three hours waits for a new minute of the hour",
     &kUtc,
     {"Minute=59", "Minute=0"},
     {{kMonday0859, kMonday0859}, {kMonday0859 - Minutes(180), kMonday0859 - Minutes(179)}},
     false,
     {"x0 08:59", "x1 06:00"},
     {}},
    {"a clock corrected back an hour: fixed times once, open ones at each real minute",
     &kUtc,
     {"Hour=8\nMinute=59", "Minute=59"},
     {{kMonday0859, kMonday0859}, {kMonday0859 - Minutes(60), kMonday0859 + Minutes(1)}},
     false,
     {"x0 08:59", "x1 08:59", "x1 07:59", "x1 08:59"},
     {}},
    {"a clock corrected back 4 seconds just after a minute began",
     &kUtc,
     {"Hour=9\nMinute=0", "Hour=8\nMinute=59", "Minute=59,0"},
     {{kMonday0859, kMonday0859, 30},
      {kMonday0859 + Minutes(1), kMonday0859 + Minutes(1), 2},
      {kMonday0859, kMonday0859, 58},
      {kMonday0859 + Minutes(1), kMonday0859 + Minutes(2), 30}},
     false,
     {"x1 08:59", "x2 08:59", "x0 09:00", "x2 09:00", "x2 08:59", "x2 09:00"},
     {}},
    {"Berlin, autumn: the repeated hour",
     &kBerlin,
     {"Hour=2\nMinute=30", "Minute=30", "Hour=2\nMinute=0,59"},
     {{Utc(2027, 10, 31, 0, 0), Utc(2027, 10, 31, 2, 0)}},
     false,
     {"x2 02:00", "x0 02:30", "x1 02:30", "x2 02:59", "x1 02:30"},
     {}},
    {"Berlin, spring: the skipped hour",
     &kBerlin,
     {"Hour=2\nMinute=30", "Minute=30", "Hour=2"},
     {{Utc(2027, 3, 28, 0, 58), Utc(2027, 3, 28, 1, 5)}},
     false,
     {"x0 03:00"},
     {}},
    {"New York, autumn: the repeated hour",
     &kNewYork,
     {"Hour=1\nMinute=30", "Minute=30"},
     {{Utc(2027, 11, 7, 5, 0), Utc(2027, 11, 7, 7, 0)}},
     false,
     {"x0 01:30", "x1 01:30", "x1 01:30"},
     {}},
    {"New York, spring: the skipped hour",
     &kNewYork,
     {"Hour=2\nMinute=30", "Minute=30"},
     {{Utc(2027, 3, 14, 6, 58), Utc(2027, 3, 14, 7, 5)}},
     false,
     {"x0 03:00"},
     {}},
    {"a sleep across the skipped hour",
     &kBerlin,
     {"Hour=2\nMinute=30"},
     {{Utc(2027, 3, 28, 0, 50), Utc(2027, 3, 28, 0, 50)},
      {Utc(2027, 3, 28, 1, 10), Utc(2027, 3, 28, 1, 10)}},
     false,
     {},
     {"Missed PATHx0 (2027-03-28 03:00, 1 time)"}},
};

// The fixture from Sandbox, driven once for each row of kCases.
class ClockChanges : public Sandbox, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockChanges, StartEachDueEntryOnceAndSayWhatWasMissed) {
  const ClockCase& c = GetParam();
  // The log goes into the sandbox folder so the checks below can read it back.
  std::string settings =
      "[velmoran]\nLogFile=" + Path("velmoran.log") + "\n" + (c.catch_up ? "CatchUp=1\n" : "");
  // Entry i becomes section [i+1], with its Program naming a file x<i> that is written first, so
  // the launch can go ahead.
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    const std::string name = "x" + std::to_string(i);
    Write(name, "x");
    settings +=
        "[" + std::to_string(i + 1) + "]\n" + c.entries[i] + "\nProgram=" + Path(name) + "\n";
  }
  Write("velmoran.ini", settings);
  SetZone(c.zone);
  std::vector<std::string> started;
  for (const Span& span : c.ticks) {
    // Inclusive of span.to, and each tick falls at span.second into its minute.
    for (std::int64_t t = span.from; t <= span.to; t += 60) {
      SetTrueTime(t + span.second);
      // Counting launches before and after each walk ties every new launch to the local minute of
      // that tick.
      const std::size_t before = Launches().size();
      CheckEntries();
      // Takes the five characters from index 11, which the expected lists compare as HH:MM.
      const std::string at = MinuteText(platform::Now()).substr(11, 5);
      for (std::size_t i = before; i < Launches().size(); ++i) {
        // Cutting the folder and its separator leaves just x<i>.
        started.push_back(Launches()[i].file.substr(folder_.size() + 1) + " " + at);
      }
    }
  }
  EXPECT_EQ(started, c.started);
  const std::string log = Read("velmoran.log");
  for (std::string piece : c.log) {
    // PATH stands for the sandbox folder and its separator, so the piece matches the full path the
    // log writes.
    piece.replace(piece.find("PATH"), 4, folder_ + platform::kPathSeparator);
    // "(2026-12-14 09:00, ": the minute as the log dates its lines.
    const std::size_t open = piece.find('(');
    // Zero-initialised, so the second stays 0 and only the fields scanned below are set.
    platform::LocalTime minute{};
    std::sscanf(piece.c_str() + open + 1, "%d-%d-%d %d:%d", &minute.year, &minute.month,
                &minute.day, &minute.hour, &minute.minute);
    // FormatDateTime is handed a whole LocalTime, so the weekday has to be worked out from the
    // date.
    minute.weekday = CivilFromDays(DaysFromCivil(minute.year, minute.month, minute.day)).weekday;
    // The 16 characters replaced are the "YYYY-MM-DD HH:MM" after the parenthesis, so the expected
    // text follows the log's own date format.
    piece.replace(open + 1, 16, platform::FormatDateTime(minute));
    EXPECT_NE(log.find(piece), std::string::npos) << piece << "\n" << log;
  }
  // A row with no expected pieces also forbids every Missed line.
  if (c.log.empty()) {
    EXPECT_EQ(log.find("Missed"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ClockChanges, ::testing::ValuesIn(kCases), ByCaseName());
// velmoran-check's next starts, asked at the first tick of a walk that sees
// every minute, list what the walk started, in the same order.
// An entry of the table ("Hour=2\nMinute=30") as the fields it sets.
EntryFields FieldsOf(const std::string& entry) {
  // Fields the entry does not name keep their default lists.
  EntryFields fields;
  // Wrapping in newlines makes every key match only at a line start. For "Hour=2\nMinute=30", the
  // key "\nHour=" is found at 0, the value starts at 6 and ends at the newline at 7, which gives
  // "2".
  const std::string lines = "\n" + entry + "\n";
  for (const TimeField& field : kTimeFields) {
    const std::string key = "\n" + std::string(field.key) + "=";
    const std::size_t at = lines.find(key);
    if (at == std::string::npos) continue;
    const std::size_t from = at + key.size();
    // Through the field's pointer to member, the text goes into the matching list, and only the
    // first line for a key counts.
    fields.lists.*field.text = lines.substr(from, lines.find('\n', from) - from);
  }
  return fields;
}

// The cases whose ticks come every minute of one span, as velmoran-check
// assumes they will.
std::vector<ClockCase> EveryMinuteWalked() {
  std::vector<ClockCase> cases;
  for (const ClockCase& c : kCases) {
    // Rows with several spans jump over minutes, so only rows with a single span fit the
    // per-minute listing.
    if (c.ticks.size() == 1) cases.push_back(c);
  }
  return cases;
}

// Reuses the ClockChanges fixture, but over the filtered rows.
class NextStartsAgree : public ClockChanges {};

TEST_P(NextStartsAgree, NextStartsListWhatTheWalkStarts) {
  const ClockCase& c = GetParam();
  SetZone(c.zone);
  const Span& span = c.ticks[0];
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    const EntryFields fields = FieldsOf(c.entries[i]);
    // Asked from the first tick's local time, with up to 1000 starts for each entry.
    for (const Start& start : NextStarts(fields, platform::LocalAt(span.from + 30), 1000)) {
      // Breaking at the first start past the span relies on the starts coming in rising true time.
      if (start.local.utc > span.to) break;
      // Putting the true second in front makes the sort order the lines by time. Ties fall to "
      // x<i>", the lowest entry first, which is the order the walk starts them in.
      listed.push_back(std::to_string(start.local.utc) + " x" + std::to_string(i) + " " +
                       MinuteText(start.local).substr(11, 5));
    }
  }
  std::sort(listed.begin(), listed.end());
  // With the time key dropped, what remains is in the same "x0 02:30" form as the started list.
  for (std::string& line : listed) line = line.substr(line.find(' ') + 1);
  EXPECT_EQ(listed, c.started);
}

INSTANTIATE_TEST_SUITE_P(Table, NextStartsAgree, ::testing::ValuesIn(EveryMinuteWalked()),
                         ByCaseName());

// An open minute starts at each real minute its hour has, and in a repeated
// hour that is twice sixty.
TEST_F(Sandbox, AnHourWithAnOpenMinuteRunsAtEveryRealMinuteOfTheRepeatedHour) {
  Write("x", "x");
  Write("velmoran.ini", "[1]\nHour=2\nProgram=" + Path("x") + "\n");
  SetZone(&kBerlin);
  // The ticks start well before the first 02:00 and end past the second pass, so any extra or
  // missed minute would move the count away from 120.
  for (std::int64_t t = Utc(2027, 10, 30, 23, 30); t <= Utc(2027, 10, 31, 2, 30); t += 60) {
    SetTrueTime(t + 30);
    CheckEntries();
  }
  EXPECT_EQ(Launches().size(), 120u);
}

}  // namespace
