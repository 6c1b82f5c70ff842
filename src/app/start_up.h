// Start-up: the own section completed, "CheckPeriod" settled, Timer1 armed
// and the start logged.
#pragma once

void Main();
