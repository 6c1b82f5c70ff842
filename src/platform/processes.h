// The programs velmoran started, looked at after the start: whether each one
// still runs, and how it ended.
#pragma once

#include <cstdint>
#include <string>

#include "platform/seams.h"

namespace platform {

// A started program as the system knows it: a process id, or a process
// handle. 0 for none (a document the shell handed to a program it already
// had running, say).
using ProcessId = std::uintptr_t;

// How a followed program is doing. A program that exited has its code; one
// a signal ended has the signal's name instead.
struct ProcessEnd {
  bool ended = false;
  std::uint32_t code = 0;
  std::string signal;  // "SIGSEGV"; empty when it exited
  // How long it ran, as the system measured it; -1 when it cannot say.
  std::int64_t ran_ms = -1;
  // False for a program taken back after a restart whose end says nothing
  // of how it went (it is no longer velmoran's child).
  bool known = true;
};

// The followed program as another velmoran can find it again: its process
// id and the time the system started it, as text; "" for none.
std::string ProcessIdentity(ProcessId process);

// Follows again a program another velmoran started, given its identity:
// only while a process of that id still runs and was started at that very
// time. 0 when it ended (or its id is another's now).
ProcessId TakeBackProcess(const std::string& identity);

ProcessEnd SystemPollProcess(ProcessId process);

// Lets go of the process: what the system kept of it for us is given back.
// The program itself, if it still runs, runs on.
void SystemForgetProcess(ProcessId process);

// Asks the program, and everything it started, to end: SIGTERM to its
// process group, or a close request to its windows. With force, ends them
// at once: SIGKILL to the group, or the job the program was put in.
void SystemStopProcess(ProcessId process, bool force);

inline ProcessEnd PollProcess(ProcessId process) { return seams.Shell.PollProcess(process); }
inline void ForgetProcess(ProcessId process) { seams.Shell.ForgetProcess(process); }
inline void StopProcess(ProcessId process, bool force) {
  seams.Shell.StopProcess(process, force);
}

}  // namespace platform
