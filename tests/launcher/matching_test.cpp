#include "launcher/matching.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace {

struct MatchCase {
  const char* list;
  const char* value;
  bool accepts;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << '"' << c.list << "\" " << c.value; }

class ListMatchesTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ListMatchesTable, Decides) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(ListMatches(c.list, c.value), c.accepts) << '"' << c.list << "\" / " << c.value;
}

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

TEST(Names, MonthsInEnglish) {
  const char* const expected[] = {"",        "January",  "February", "March",  "April",
                                  "May",     "June",     "July",     "August", "September",
                                  "October", "November", "December", ""};
  for (int m = 0; m <= 13; ++m) EXPECT_EQ(MonthToName(m), expected[m]) << m;
}

TEST(Names, WeekdaysFromSunday) {
  const char* const expected[] = {"",         "Sunday", "Monday",   "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday", ""};
  for (int d = 0; d <= 8; ++d) EXPECT_EQ(WeekdayToName(d), expected[d]) << d;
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
