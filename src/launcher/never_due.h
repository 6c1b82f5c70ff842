// An entry whose fields accept no minute from now on never starts, and
// nothing else would say so while velmoran runs: it is said once.
#pragma once

#include "platform/clock.h"

// Says NeverDue for each entry that can never start, at the first walk and
// after the settings file changes, once for each entry as it is written.
void SayWhatNeverStarts(const platform::LocalTime& now);

// Forgets what was said and the file as it was, as at start.
void ForgetNeverDue();
