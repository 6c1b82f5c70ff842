// The programs velmoran starts are its children until they end; it never
// waits for them, but it must collect each one that has ended, and keep
// how it ended for as long as someone follows it.
#pragma once

#include <sys/types.h>

namespace platform {

// From now until ForgetProcess, the child's end is kept when it is
// collected.
void AdoptChild(pid_t pid);

// Collects every child that has ended, without waiting for any.
void ReapChildren();

}  // namespace platform
