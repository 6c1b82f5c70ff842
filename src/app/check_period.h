// The number in "CheckPeriod" and the timer interval it gives.
#pragma once

#include <cstdint>
#include <string>

// The decimal number a settings value starts with ("." as separator);
// anything else counts as 0.
double ValueNumber(const std::string& text);

// Timer1's interval for a check period in seconds. The period is kept within
// 1 to 59 even when the settings file could not be corrected, so the program
// never stops ticking.
std::uint32_t TimerInterval(double seconds);
