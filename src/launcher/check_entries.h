// The minute check: once in each new real minute, every numbered start
// entry whose six fields accept the present moment is launched; minutes a
// sleeping machine missed are logged (or caught up), and daylight saving's
// repeated and skipped hours are handled as cron handles them.
#pragma once

// Forgets the minutes walked and what was said of the entries, as at
// start: the next tick walks.
void ResetWalk();

// Forgets the minutes walked only, so the next tick walks the same minute
// again as one more minute of a running velmoran (for measuring a walk).
void ResetMinuteGate();

void CheckEntries();
