/*
 * Table and spot tests for how a comma list from the settings accepts a clock field's text, and
 * for the texts the clock gives each field: month and weekday names, the minute line, and a time's
 * fields. Each ListMatches row pairs a list and a value with the verdict expected.
 */
#include "launcher/matching.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace {

struct MatchCase {
  const char* list;
  const char* value;
  bool accepts;
};

// Lets gtest print a failing row as the quoted list followed by the value.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << '"' << c.list << "\" " << c.value; }

class ListMatchesTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ListMatchesTable, Decides) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(ListMatches(c.list, c.value), c.accepts) << '"' << c.list << "\" / " << c.value;
}

// Items are compared as text, not numbers, so "07" refuses 7. Names match in any case, but blanks
// are kept, so "Monday, Friday" holds " Friday" and refuses Friday. "all" accepts everything only
// as the whole list, so "all,5" refuses 6. Empty items are passed over, so "1,,2" still accepts 2
// while "," accepts nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ListMatchesTable,
    ::testing::Values(MatchCase{"", "7", true}, MatchCase{"ALL", "7", true},
                      MatchCase{"all", "Monday", true}, MatchCase{"0,15,30,45", "15", true},
                      MatchCase{"0,15,30,45", "5", false}, MatchCase{"0,15,30,45", "0", true},
                      MatchCase{"0,15,30,45", "45", true}, MatchCase{"07", "7", false},
                      MatchCase{"monday,FRIDAY", "Friday", true},
                      MatchCase{"Monday, Friday", "Friday", false},
                      MatchCase{"Monday, Friday", "Monday", true}, MatchCase{"all,5", "6", false},
                      MatchCase{"all,5", "5", true}, MatchCase{"May", "May", true},
                      MatchCase{"5", "May", false}, MatchCase{"1,,2", "2", true},
                      MatchCase{"8", "18", false}, MatchCase{" all", "3", false},
                      MatchCase{",", "3", false}, MatchCase{"3", "", false}));

// Spot checks at the ends and the middle of each table, and outside it,
// rather than a copy of the tables.
TEST(Names, MonthsInEnglish) {
  EXPECT_EQ(MonthToName(1), "January");
  EXPECT_EQ(MonthToName(5), "May");
  EXPECT_EQ(MonthToName(12), "December");
  EXPECT_EQ(MonthToName(0), "");
  EXPECT_EQ(MonthToName(13), "");
}

TEST(Names, WeekdaysFromSunday) {
  EXPECT_EQ(WeekdayToName(1), "Sunday");
  EXPECT_EQ(WeekdayToName(4), "Wednesday");
  EXPECT_EQ(WeekdayToName(7), "Saturday");
  EXPECT_EQ(WeekdayToName(0), "");
  EXPECT_EQ(WeekdayToName(8), "");
}

// The weekday of real dates, so a table shifted by one is caught.
TEST(Names, WeekdaysOfKnownDates) {
  // The fourth field is the weekday counted with Sunday as 1, so 2 prints Monday and 3 prints
  // Tuesday.
  EXPECT_EQ(MinuteText({2026, 12, 14, 2, 8, 30, 0}), "2026-12-14 08:30 Monday");
  EXPECT_EQ(MinuteText({2000, 2, 29, 3, 0, 0, 0}), "2000-02-29 00:00 Tuesday");
}

TEST(Fields, PlainNumbersAndNames) {
  const ClockFields f = MakeClockFields({1999, 5, 5, 4, 0, 7});
  EXPECT_EQ(f.year, "1999");
  EXPECT_EQ(f.month, "May");
  EXPECT_EQ(f.date, "5");
  EXPECT_EQ(f.day, "Wednesday");
  EXPECT_EQ(f.hour, "0");
  EXPECT_EQ(f.minute, "7");
}

}  // namespace
