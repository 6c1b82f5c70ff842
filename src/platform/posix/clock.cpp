#include "platform/clock.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

LocalTime SystemNow() {
  // The zone is read afresh at every look (tzset() notices a changed
  // /etc/localtime, or TZ), so a laptop that moves to another zone is
  // followed from the next tick, as on Windows. A TZ that names a file
  // (":/etc/localtime") is taken as read once and for all by the C library,
  // so it is made to look again.
  const char* tz = std::getenv("TZ");
  if (tz != nullptr && tz[0] == ':') {
    const std::string named = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
    setenv("TZ", named.c_str(), 1);
  }
  tzset();
  return SystemLocalAt(std::time(nullptr));
}

LocalTime SystemLocalAt(std::int64_t utc) {
  const auto now = static_cast<std::time_t>(utc);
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
  t.utc = utc;
  return t;
}

namespace {

// The user's locale decides how dates read; everything else stays "C". The
// C locale's own date has a two-digit year, so where no locale is chosen (as
// for most services) the log uses ISO 8601 instead.
const char* DateTimeFormat() {
  static const char* const format = [] {
    const char* chosen = std::setlocale(LC_TIME, "");
    const bool plain = chosen == nullptr || std::strcmp(chosen, "C") == 0 ||
                       std::strncmp(chosen, "C.", 2) == 0 || std::strcmp(chosen, "POSIX") == 0;
    return plain ? "%Y-%m-%d %H:%M:%S" : "%x %X";
  }();
  return format;
}

std::string Format(const LocalTime& moment, const char* format) {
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
  std::size_t n = std::strftime(text, sizeof text, format, &tm);
  return std::string(text, n);
}

}  // namespace

std::string FormatDateTime(const LocalTime& moment) { return Format(moment, DateTimeFormat()); }

std::string FormatTimeOfDay(const LocalTime& moment) {
  // The part of the format after the date's blank.
  const char* format = DateTimeFormat();
  return Format(moment, std::strchr(format, ' ') + 1);
}

}  // namespace platform
