/*
 * Holds the time-field table and the parsers that judge and convert entry values for IfRunning,
 * CatchUp, LogLimit and Timeout. Each parser trims spaces first. Each Known function tells whether
 * a value is read as written rather than replaced by a default.
 */
#include "settings/schema.h"

#include "text/strings.h"

// Listed in the walk's test order, each with its ClockFields member and inclusive range.
const TimeField kTimeFields[6] = {
    {"Year", &ClockFields::year, FieldItems::kYear, 0, 9999},
    {"Month", &ClockFields::month, FieldItems::kMonthName, 1, 12},
    {"Date", &ClockFields::date, FieldItems::kNumber, 1, 31},
    {"Day", &ClockFields::day, FieldItems::kWeekdayName, 1, 7},
    {"Hour", &ClockFields::hour, FieldItems::kNumber, 0, 23},
    {"Minute", &ClockFields::minute, FieldItems::kNumber, 0, 59},
};

bool IfRunningSkips(const std::string& value) {
  return LowerCase(TrimSpaces(value)) == kIfRunningSkip;
}

bool IfRunningKnown(const std::string& value) {
  const std::string v = LowerCase(TrimSpaces(value));
  return v.empty() || v == kIfRunningStart || v == kIfRunningSkip;
}

bool CatchUpOn(const std::string& value) { return TrimSpaces(value) == "1"; }

namespace {

// The MiB a LogLimit value names, or -1 when it names none.
long long LogLimitMiB(const std::string& value) {
  const std::string v = TrimSpaces(value);
  // Seven digits at most keep n far below overflow before the range test.
  if (v.empty() || v.size() > 7) return -1;
  long long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n <= static_cast<long long>(kLogLimitHighestMiB) ? n : -1;
}

}  // namespace

std::uint64_t LogLimitBytes(const std::string& value) {
  const long long mib = LogLimitMiB(value);
  // Shifting by 20 turns MiB into bytes: "8" gives 8388608, and "0" gives 0, which means never.
  return static_cast<std::uint64_t>(mib < 0 ? kLogLimitDefaultMiB : mib) << 20;
}

bool LogLimitKnown(const std::string& value) {
  return TrimSpaces(value).empty() || LogLimitMiB(value) >= 0;
}

int TimeoutMinutes(const std::string& value) {
  const std::string v = TrimSpaces(value);
  if (v.empty() || v.size() > 5) return 0;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // A leading zero is refused, so "030" gives 0, although ClosestTimeout turns it into "30".
  return n >= 1 && n <= kTimeoutLongest && v[0] != '0' ? n : 0;
}

bool TimeoutKnown(const std::string& value) {
  return TrimSpaces(value).empty() || TimeoutMinutes(value) > 0;
}

std::string ClosestTimeout(const std::string& value) {
  const std::string v = TrimSpaces(value);
  // The whole minutes at its start: "30 min", "90.5", "030".
  std::size_t digits = 0;
  while (digits < v.size() && digits < 9 && v[digits] >= '0' && v[digits] <= '9') ++digits;
  if (digits == 0) return "";
  const long n = std::stol(v.substr(0, digits));
  // For example, "90.5" gives "90", "0" gives "1" and "20000" gives "10080".
  return std::to_string(n < 1 ? 1 : n > kTimeoutLongest ? kTimeoutLongest : n);
}
