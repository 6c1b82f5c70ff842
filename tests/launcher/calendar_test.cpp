// The proleptic Gregorian calendar the walk and the search count days by.
#include "launcher/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Each step of 997 days runs about 2190 years either way from the epoch. The round trip is checked
// across negative day counts and many century leap rules. The weekday checks show Monday as 2 and
// Tuesday as 3. 2100 is not a leap year, but 2000 is.
TEST(Calendar, DaysRoundTripAndWeekdaysAreRight) {
  for (std::int64_t d = -800000; d < 800000; d += 997) {
    const CivilDay c = CivilFromDays(d);
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), d);
  }
  EXPECT_EQ(CivilFromDays(DaysFromCivil(2026, 12, 14)).weekday, 2);  // Monday
  EXPECT_EQ(CivilFromDays(DaysFromCivil(2000, 2, 29)).weekday, 3);   // Tuesday
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

// Day 0 at midnight gives 0, and the last second before it gives -1, so seconds run on both sides
// of the epoch. The weekday field in each LocalTime does not change the seconds.
TEST(Calendar, SecondsOfAMomentAreItsDaysHoursMinutesAndSeconds) {
  EXPECT_EQ(SecondsOf({1970, 1, 1, 5, 0, 0, 0}), 0);
  EXPECT_EQ(SecondsOf({2026, 12, 14, 2, 8, 30, 12}), 1797237012);
  EXPECT_EQ(SecondsOf({1969, 12, 31, 4, 23, 59, 59}), -1);
}

}  // namespace
