/*
 * Tests how a check period's text is read as a number and turned into a timer interval in
 * milliseconds.
 */
#include "settings/check_period.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
  const char* text;
  double number;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Number : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Number, IsTheDecimalNumberAtTheStart) {
  EXPECT_DOUBLE_EQ(ValueNumber(GetParam().text), GetParam().number) << GetParam().text;
}

// Leading spaces are skipped and text after the number ignored; "nan", "inf" and "0x10" read as 0,
// and "3,5" as 3, since only a point separates the decimals.
INSTANTIATE_TEST_SUITE_P(
    Table, Number,
    ::testing::Values(NumberCase{"35", 35}, NumberCase{"2.5", 2.5}, NumberCase{"59.5", 59.5},
                      NumberCase{"-5", -5}, NumberCase{"  12", 12}, NumberCase{"7 seconds", 7},
                      NumberCase{".5", 0.5}, NumberCase{"1e2", 100}, NumberCase{"abc", 0},
                      NumberCase{"", 0}, NumberCase{"nan", 0}, NumberCase{"inf", 0},
                      NumberCase{"0x10", 0}, NumberCase{"-", 0}, NumberCase{"3,5", 3}));

// Out-of-range periods clamp to 1000 or 59000 ms, infinity from 1e300 * 1e300 included; 1.0004 s
// gives 1000 and 1.0006 s gives 1001, so milliseconds are rounded to nearest rather than cut.
TEST(TimerIntervalTest, StaysWithinOneTo59SecondsWhenTheFileCannotBeCorrected) {
  EXPECT_EQ(TimerInterval(0), 1000u);
  EXPECT_EQ(TimerInterval(-5), 1000u);
  EXPECT_EQ(TimerInterval(120), 59000u);
  EXPECT_EQ(TimerInterval(1e300 * 1e300), 59000u);
  EXPECT_EQ(TimerInterval(1.0004), 1000u);
  EXPECT_EQ(TimerInterval(1.0006), 1001u);
}

}  // namespace
