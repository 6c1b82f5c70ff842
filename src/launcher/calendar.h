// Days counted from 1970-01-01 and back: enough of the proleptic Gregorian
// calendar to walk a schedule forward from any moment.
#pragma once

#include <cstdint>

#include "platform/clock.h"

struct CivilDay {
  int year = 0;
  int month = 0;    // 1 to 12
  int day = 0;      // 1 to 31
  int weekday = 0;  // Sunday is 1
};

std::int64_t DaysFromCivil(int year, int month, int day);
CivilDay CivilFromDays(std::int64_t days);
int DaysInMonth(int year, int month);

// A local time as minutes counted from 1970-01-01 00:00 on the same clock,
// and back: the walk compares local times that way. Seconds are dropped.
std::int64_t LocalMinuteOf(const platform::LocalTime& local);
platform::LocalTime LocalAtMinute(std::int64_t local_minute);

// Seconds since 1970-01-01 00:00 of a civil moment on a clock of that
// offset from UTC, and back.
std::int64_t SecondsOf(const platform::LocalTime& civil);
platform::LocalTime CivilAtSecond(std::int64_t seconds);
