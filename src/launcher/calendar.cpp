/*
 * Converts civil dates to a day count from 1970-01-01 and back, and builds minute and second
 * counts on that count, so local times can be compared and stepped as plain integers.
 * DaysFromCivil and CivilFromDays are inverses. LocalMinuteOf and SecondsOf go forward through
 * DaysFromCivil; LocalAtMinute and CivilAtSecond come back through CivilFromDays once the day has
 * been split off.
 */
#include "launcher/calendar.h"

// The era arithmetic of the proleptic Gregorian calendar: 400 years are
// 146,097 days, and a year counted from March puts the leap day last.
std::int64_t DaysFromCivil(int year, int month, int day) {
  // January and February belong to the year before, so 2024-02-29 is counted in y = 2023.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  // Floors toward minus infinity for years before 0: y = -1 gives era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  // Days from March 1, which gives 0; February 1 gives (153 * 11 + 2) / 5 = 337.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // The subtraction makes 1970-01-01 day 0: its day_of_era 135080 plus era 4 times 146097 is
  // exactly 719468.
  return era * 146097 + day_of_era - 719468;
}

CivilDay CivilFromDays(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  // The three divisions take out the leap days of the 4, 100 and 400 year cycles, keeping
  // year_of_era within 0 to 399.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // mp is the month counted from March as 0, so a value of 10 or 11 means January or February.
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  CivilDay civil;
  civil.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  civil.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  civil.year = static_cast<int>(year_of_era + era * 400 + (civil.month <= 2 ? 1 : 0));
  // 1970-01-01 was a Thursday, day 5 counting Sunday as 1.
  civil.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
  return civil;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // month must be 1 to 12, or kDays is read out of range.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

namespace {

// Floor division: minutes and seconds before 1970 count down, not toward 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

std::int64_t LocalMinuteOf(const platform::LocalTime& local) {
  return DaysFromCivil(local.year, local.month, local.day) * 1440 + local.hour * 60 + local.minute;
}

platform::LocalTime LocalAtMinute(std::int64_t local_minute) {
  return CivilAtSecond(local_minute * 60);
}

std::int64_t SecondsOf(const platform::LocalTime& civil) {
  return LocalMinuteOf(civil) * 60 + civil.second;
}

platform::LocalTime CivilAtSecond(std::int64_t seconds) {
  // With floor division, second -1 is day -1 with in_day 86399, so it reads as 1969-12-31
  // 23:59:59.
  const std::int64_t days = FloorDiv(seconds, 86400);
  const std::int64_t in_day = seconds - days * 86400;
  const CivilDay d = CivilFromDays(days);
  platform::LocalTime t;
  t.year = d.year;
  t.month = d.month;
  t.day = d.day;
  t.weekday = d.weekday;
  t.hour = static_cast<int>(in_day / 3600);
  t.minute = static_cast<int>(in_day / 60 % 60);
  t.second = static_cast<int>(in_day % 60);
  return t;
}
