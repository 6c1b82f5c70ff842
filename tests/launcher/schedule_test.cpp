/*
 * Tests the walk that finds an entry's next start times from a local time, and the check that
 * names the field refusing a given minute. Entry fields are given as Year, Month, Date, Day, Hour,
 * Minute and a seventh left empty. Times are given as year, month, day, weekday, hour, minute and
 * second.
 */
#include "launcher/schedule.h"

#include <gtest/gtest.h>

#include "check/report.h"

namespace {

std::vector<std::string> Next(EntryFields e, platform::LocalTime from, int count = 3) {
  std::vector<std::string> out;
  for (const Start& s : NextStarts(e, from, count)) out.push_back(StartText(s));
  return out;
}

using Strings = std::vector<std::string>;

// From 00:01 on 31 January that day's 00:00 is already past, and February, April and June have no
// 31st, so March comes first.
TEST(NextStarts, MonthEndsSkipShortMonths) {
  EXPECT_EQ(Next({"", "", "31", "", "0", "0", ""}, {2027, 1, 31, 1, 0, 1, 0}),
            (Strings{"2027-03-31 00:00 Wednesday", "2027-05-31 00:00 Monday",
                     "2027-07-31 00:00 Saturday"}));
}

TEST(NextStarts, LeapDaysOnlyInLeapYears) {
  EXPECT_EQ(Next({"", "February", "29", "", "12", "0", ""}, {2026, 12, 13, 1, 0, 0, 0}, 2),
            (Strings{"2028-02-29 12:00 Tuesday", "2032-02-29 12:00 Sunday"}));
}

TEST(NextStarts, FridayTheThirteenth) {
  EXPECT_EQ(
      Next({"", "", "13", "Friday", "12", "0", ""}, {2026, 12, 13, 1, 0, 0, 0}),
      (Strings{"2027-08-13 12:00 Friday", "2028-10-13 12:00 Friday", "2029-04-13 12:00 Friday"}));
}

// Lists are walked in time order, not written order: January comes before December and 0 before
// 23, giving four starts on 1 January 2099.
TEST(NextStarts, YearListsAndTheTurnOfTheCentury) {
  EXPECT_EQ(Next({"2099,2100", "December,January", "31,1", "", "23,0", "59,0", ""},
                 {2026, 12, 13, 1, 0, 0, 0}, 4),
            (Strings{"2099-01-01 00:00 Thursday", "2099-01-01 00:59 Thursday",
                     "2099-01-01 23:00 Thursday", "2099-01-01 23:59 Thursday"}));
  EXPECT_EQ(Next({"2099,2100", "December,January", "31,1", "", "23", "59", ""},
                 {2099, 12, 31, 5, 23, 30, 0}, 2),
            (Strings{"2099-12-31 23:59 Thursday", "2100-01-01 23:59 Friday"}));
  EXPECT_TRUE(Next({"2025", "", "", "", "", "", ""}, {2026, 12, 13, 1, 0, 0, 0}).empty());
}

TEST(NextStarts, StartsAtTheMinuteItIsAskedFrom) {
  EXPECT_EQ(Next({"", "", "", "", "", "", ""}, {2026, 12, 14, 2, 8, 30, 12}, 2),
            (Strings{"2026-12-14 08:30 Monday", "2026-12-14 08:31 Monday"}));
}

TEST(NextStarts, NeverWhenTheFieldsCannotMeet) {
  // No start comes back: February never has a 31st, and Hour=08 never matches the hour, which is
  // written as 8.
  EXPECT_TRUE(Next({"", "February", "31", "", "", "", ""}, {2026, 12, 13, 1, 0, 0, 0}).empty());
  EXPECT_TRUE(Next({"", "", "", "", "08", "", ""}, {2026, 12, 13, 1, 0, 0, 0}).empty());
}

// Day is checked before Hour: at Monday 08:30 both Day=Sunday and Hour=9 refuse, and Day is the
// one reported.
TEST(FirstRefusal, NamesTheFirstFieldInWalkOrder) {
  const platform::LocalTime monday0830{2026, 12, 14, 2, 8, 30, 0};
  EXPECT_EQ(FirstRefusal({"", "", "", "", "8", "30", ""}, monday0830), "");
  EXPECT_EQ(FirstRefusal({"", "May", "", "Sunday", "", "", ""}, monday0830), "Month");
  EXPECT_EQ(FirstRefusal({"", "", "", "Sunday", "9", "", ""}, monday0830), "Day");
}

}  // namespace
