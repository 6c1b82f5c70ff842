// The programs velmoran starts are its children until they end; it never
// waits for them, but it must collect each one that has ended, and keep
// how it ended for as long as someone follows it.
#pragma once

#include <sys/types.h>

#include "platform/processes.h"

namespace platform {

// From now until ForgetProcess, the child's end is kept when it is
// collected. Returns the start's own identity, which is never a pid: a pid
// comes back once its child is collected, while the record of that end may
// still be followed.
ProcessId AdoptChild(pid_t pid);

// The pid of a followed start that has not ended; 0 otherwise.
pid_t PidOf(ProcessId process);

// Collects every child that has ended, without waiting for any.
void ReapChildren();

// Gives a collected status to the one record of that pid still waiting for
// its end; the reaper's step, apart for tests.
void RecordEnd(pid_t pid, int status);

}  // namespace platform
