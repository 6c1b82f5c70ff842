// The number in "CheckPeriod" and the timer interval it gives.
#pragma once

#include <cstdint>
#include <string>

// The decimal number a settings value starts with ("." as separator);
// anything else counts as 0.
double ValueNumber(const std::string& text);

// The period in seconds that a CheckPeriod value gives, as start-up settles
// it: the value's number, or the default for an empty one. A value start-up
// could not correct in the file (read-only, a full disk) still gives the
// period it would have written.
double CheckPeriodSeconds(const std::string& written);

// What start-up leaves as CheckPeriod in place of what was written: the
// default for an empty value, the nearest bound for one beyond them, else
// the value itself. Start-up and velmoran-check both settle it here.
std::string SettledCheckPeriod(const std::string& written);

// Timer1's interval for a check period in seconds. The period is kept within
// 1 to 59 even when the settings file could not be corrected, so the program
// never stops ticking.
std::uint32_t TimerInterval(double seconds);
