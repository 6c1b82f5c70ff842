// The minute check: once in each new real minute, every numbered start
// entry whose six fields accept the present moment is launched; minutes a
// sleeping machine missed are logged (or caught up), and daylight saving's
// repeated and skipped hours are handled as cron handles them.
#pragma once

// Forgets the minutes walked, as at start: the next tick walks.
void ResetWalk();

void CheckEntries();
