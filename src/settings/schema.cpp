#include "settings/schema.h"

#include "text/strings.h"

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
  return static_cast<std::uint64_t>(mib < 0 ? kLogLimitDefaultMiB : mib) << 20;
}

bool LogLimitKnown(const std::string& value) {
  return TrimSpaces(value).empty() || LogLimitMiB(value) >= 0;
}
