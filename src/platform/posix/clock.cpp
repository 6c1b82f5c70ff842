#include "platform/clock.h"

#include <clocale>
#include <ctime>

namespace platform {

LocalTime SystemClock() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.weekday = tm.tm_wday + 1;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}

std::string FormatDateTime(const LocalTime& moment) {
  // The user's locale decides how dates read; everything else stays "C".
  static const bool localized = std::setlocale(LC_TIME, "") != nullptr;
  (void)localized;
  std::tm tm{};
  tm.tm_year = moment.year - 1900;
  tm.tm_mon = moment.month - 1;
  tm.tm_mday = moment.day;
  tm.tm_wday = moment.weekday - 1;
  tm.tm_hour = moment.hour;
  tm.tm_min = moment.minute;
  tm.tm_sec = moment.second;
  tm.tm_isdst = -1;
  char text[128];
  std::size_t n = std::strftime(text, sizeof text, "%x %X", &tm);
  return std::string(text, n);
}

}  // namespace platform
