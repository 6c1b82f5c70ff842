/*
 * Gives the Windows clock as LocalTime and formats such moments in the user's locale. SystemNow
 * reads UTC and passes its seconds through SystemLocalAt, which does the one conversion to local
 * time. The formatters turn a moment back into a SYSTEMTIME for the locale's date and time
 * functions.
 */
#include "platform/clock.h"

#include <windows.h>

namespace platform {

namespace {

// FILETIME counts 100 ns from 1601-01-01; Unix time from 1970-01-01.
constexpr std::int64_t kEpochGap = 11644473600;

LocalTime FromSystemTime(const SYSTEMTIME& st, std::int64_t utc) {
  LocalTime t;
  t.year = st.wYear;
  t.month = st.wMonth;
  t.day = st.wDay;
  // SYSTEMTIME counts weekdays from 0 for Sunday. LocalTime's weekday is one higher, and
  // SystemTimeOf subtracts the one again.
  t.weekday = st.wDayOfWeek + 1;
  t.hour = st.wHour;
  t.minute = st.wMinute;
  t.second = st.wSecond;
  t.utc = utc;
  return t;
}

}  // namespace

// The true time from the system clock in UTC, and the local time worked
// out from that same reading, so the two always agree.
LocalTime SystemNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks{};
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  // Dividing the 100 ns ticks by 10,000,000 gives whole seconds since 1601, with the fraction
  // dropped. Subtracting the gap then gives Unix seconds.
  return SystemLocalAt(static_cast<std::int64_t>(ticks.QuadPart / 10000000) - kEpochGap);
}

LocalTime SystemLocalAt(std::int64_t utc) {
  ULARGE_INTEGER ticks{};
  // The reverse conversion: utc 0 becomes 11644473600 × 10,000,000 ticks.
  ticks.QuadPart = static_cast<ULONGLONG>(utc + kEpochGap) * 10000000ull;
  FILETIME file{ticks.LowPart, ticks.HighPart};
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  if (!FileTimeToSystemTime(&file, &universal) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    // If the moment cannot be converted, the local time now is used in its place, while utc still
    // keeps the moment that was asked for.
    GetLocalTime(&local);
  }
  return FromSystemTime(local, utc);
}

namespace {

SYSTEMTIME SystemTimeOf(const LocalTime& moment) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(moment.year);
  st.wMonth = static_cast<WORD>(moment.month);
  st.wDay = static_cast<WORD>(moment.day);
  st.wDayOfWeek = static_cast<WORD>(moment.weekday - 1);
  st.wHour = static_cast<WORD>(moment.hour);
  st.wMinute = static_cast<WORD>(moment.minute);
  st.wSecond = static_cast<WORD>(moment.second);
  return st;
}

}  // namespace

std::string FormatDateTime(const LocalTime& moment) {
  const SYSTEMTIME st = SystemTimeOf(moment);
  char date[128] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
  return std::string(date) + " " + FormatTimeOfDay(moment);
}

std::string FormatTimeOfDay(const LocalTime& moment) {
  const SYSTEMTIME st = SystemTimeOf(moment);
  char time[128] = "";
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
  return time;
}

}  // namespace platform
