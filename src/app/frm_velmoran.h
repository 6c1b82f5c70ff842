// The hidden window's two events.
#pragma once

// Timer1's tick: the minute check.
void Timer1_Timer();

// The close request: the shutdown line. The close always proceeds.
void Form_QueryUnload();
