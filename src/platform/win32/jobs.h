// The job objects the followed programs are put in, shared by the launch
// (shell.cpp) and the look at the programs (processes.cpp).
#pragma once

#include <windows.h>

namespace platform {

// Puts the started process in a job of its own, without kill-on-close, so
// a stop reaches what it starts; nothing when the system will not.
void PutInJob(HANDLE process);

}  // namespace platform
