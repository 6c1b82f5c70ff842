// The minute check: once in each new minute, every numbered start entry
// whose six fields accept the present moment is launched.
#pragma once

#include <string>

// The minute of the hour of the last minute let through; empty at start.
extern std::string LastMinute;

// Forgets the minutes walked, as at start: the next tick walks.
void ResetWalk();

void CheckEntries();
