// What the zone alone says of a local minute (zone_minutes.cpp): how many
// real minutes show it.
#include "launcher/clock_rule.h"

#include <gtest/gtest.h>

#include "launcher/calendar.h"
#include "support/fake_clock.h"
#include "support/sandbox.h"

namespace {

// How many real minutes show a local minute, through the fake zone.
TEST_F(Sandbox, TrueMinutesOfALocalMinuteFollowTheZone) {
  SetZone(&kBerlin);
  const auto count = [](int month, int day, int hour, int minute) {
    return TrueMinutesOf(LocalMinuteOf({2027, month, day, 0, hour, minute, 0})).size();
  };
  EXPECT_EQ(count(3, 28, 1, 59), 1u);
  EXPECT_EQ(count(3, 28, 2, 0), 0u);
  EXPECT_EQ(count(3, 28, 2, 59), 0u);
  EXPECT_EQ(count(3, 28, 3, 0), 1u);
  EXPECT_EQ(count(10, 31, 1, 59), 1u);
  EXPECT_EQ(count(10, 31, 2, 30), 2u);
  EXPECT_EQ(count(10, 31, 3, 0), 1u);
  const RealMinute second = RealMinuteAt(Utc(2027, 10, 31, 1, 30) / 60);
  EXPECT_TRUE(second.repeated);
  const RealMinute after_gap = RealMinuteAt(Utc(2027, 3, 28, 1, 0) / 60);
  EXPECT_EQ(after_gap.skipped_to - after_gap.skipped_from, 60);
}

}  // namespace
