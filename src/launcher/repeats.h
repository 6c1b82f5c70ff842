// An entry's problem lines, folded: while an entry keeps giving the same
// line (the same Failed reason, the same Skipped since, ...), the first is
// written and the repeats are counted; one line at most an hour says how
// many came since. A change, or an end of the run, writes the count at
// once. Started and Ended lines are never folded: each run keeps its own.
#pragma once

#include <string>

#include "log/events.h"

// At most this often, in seconds, a run of repeats is said while it goes on.
constexpr long long kRepeatsSaidEvery = 3600;

// One problem line of the entry in section, folded with its like.
void SayProblem(const std::string& section, Event event, const std::string& value,
                const std::string& reason);

// The entry's run of repeats is over (it started, or its file changed):
// how many came since the last line is said now.
void EndRepeats(const std::string& section);

// Every run is over: velmoran stops.
void EndAllRepeats();

// Forgets every run without a word, as at start.
void ForgetRepeats();
