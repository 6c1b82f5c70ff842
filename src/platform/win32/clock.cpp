#include "platform/clock.h"

#include <windows.h>

namespace platform {

LocalTime SystemNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  LocalTime t;
  t.year = st.wYear;
  t.month = st.wMonth;
  t.day = st.wDay;
  t.weekday = st.wDayOfWeek + 1;
  t.hour = st.wHour;
  t.minute = st.wMinute;
  t.second = st.wSecond;
  return t;
}

std::string FormatDateTime(const LocalTime& moment) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(moment.year);
  st.wMonth = static_cast<WORD>(moment.month);
  st.wDay = static_cast<WORD>(moment.day);
  st.wDayOfWeek = static_cast<WORD>(moment.weekday - 1);
  st.wHour = static_cast<WORD>(moment.hour);
  st.wMinute = static_cast<WORD>(moment.minute);
  st.wSecond = static_cast<WORD>(moment.second);
  char date[128] = "";
  char time[128] = "";
  GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
  return std::string(date) + " " + time;
}

}  // namespace platform
