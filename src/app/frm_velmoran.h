// The hidden window's two events. The names are Visual Basic's, whose
// program this once was: a form (window) frmVelmoran, captioned "Form1",
// with a timer control Timer1; VB names an event handler control_event, so
// Timer1_Timer is Timer1's tick and Form_QueryUnload the form's close
// request. Main is VB's start-up procedure.
#pragma once

// Timer1's tick: the minute check.
void Timer1_Timer();

// The close request: the shutdown line. The close always proceeds.
void Form_QueryUnload();
