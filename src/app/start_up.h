// Start-up: the own section completed, "CheckPeriod" settled, Timer1 armed
// and the start logged. (Main is the start-up procedure's Visual Basic
// name; see frm_velmoran.h.)
#pragma once

void Main();
