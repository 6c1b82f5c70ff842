// Days counted from 1970-01-01 and back: enough of the proleptic Gregorian
// calendar to walk a schedule forward from any moment.
#pragma once

#include <cstdint>

struct CivilDay {
  int year = 0;
  int month = 0;    // 1 to 12
  int day = 0;      // 1 to 31
  int weekday = 0;  // Sunday is 1
};

std::int64_t DaysFromCivil(int year, int month, int day);
CivilDay CivilFromDays(std::int64_t days);
int DaysInMonth(int year, int month);
