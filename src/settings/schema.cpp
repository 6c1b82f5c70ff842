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
