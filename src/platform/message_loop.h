// The hidden window frmVelmoran: its timer Timer1, its close request and the
// loop that delivers them one at a time.
#pragma once

#include <cstdint>

namespace platform {

// Readies the process for a life in the background; called first thing.
void PrepareProcess();

// Creates the hidden window if it does not exist yet and (re)arms Timer1.
void SetTimer1Interval(std::uint32_t milliseconds);

// One tick within that many milliseconds, besides the others (a program
// stopped for its time limit gets its grace, not a whole period).
void WakeWithin(std::uint32_t milliseconds);

// Timer1's interval as last armed; 0 before.
std::uint32_t Timer1Interval();

// The hidden window's handle, owner of anything the shell shows; null where
// there is no such thing.
void* OwnerWindow();

// How far past the start of a minute its first tick comes, in milliseconds.
constexpr std::int64_t kPastTheMinuteMs = 20;

// Delivers Timer1's ticks to tick until the window is asked to close, then
// calls query_unload once and returns. Besides Timer1's period, one tick
// comes at the start of each minute of the wall clock, so an entry starts
// on its minute; the period stays the longest time between ticks.
void RunMessageLoop(void (*tick)(), void (*query_unload)());

}  // namespace platform
