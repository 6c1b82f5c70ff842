#include "platform/posix/children.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/posix/internal.h"
#include "platform/processes.h"

namespace platform {
namespace {

struct Child {
  pid_t pid;
  bool ended;
  int status;
  // On the monotonic clock: the start, then the moment it was collected,
  // which the wake-up on SIGCHLD makes the moment it ended.
  std::int64_t started_ns;
  std::int64_t ended_ns;
};

// Few enough to search one by one; the launcher bounds how many it follows.
std::vector<Child> followed;

std::vector<Child>::iterator Find(pid_t pid) {
  return std::find_if(followed.begin(), followed.end(),
                      [pid](const Child& c) { return c.pid == pid; });
}

std::string SignalName(int signo) {
  const char* abbrev = sigabbrev_np(signo);
  return abbrev != nullptr ? std::string("SIG") + abbrev : "signal " + std::to_string(signo);
}

}  // namespace

void AdoptChild(pid_t pid) {
  if (pid > 0) followed.push_back({pid, false, 0, MonotonicNs(), 0});
}

void ReapChildren() {
  // A child nobody follows is collected all the same; only its end is
  // dropped. Its pid cannot come back while we still keep a record of it,
  // since a pid is free again only once collected.
  int status = 0;
  pid_t pid;
  while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
    const auto child = Find(pid);
    if (child != followed.end()) {
      child->ended = true;
      child->status = status;
      child->ended_ns = MonotonicNs();
    }
  }
}

ProcessEnd SystemPollProcess(ProcessId process) {
  ReapChildren();
  const auto child = Find(static_cast<pid_t>(process));
  if (child == followed.end() || !child->ended) return {};
  ProcessEnd end;
  end.ended = true;
  end.ran_ms = (child->ended_ns - child->started_ns) / 1'000'000;
  if (WIFSIGNALED(child->status)) {
    end.signal = SignalName(WTERMSIG(child->status));
  } else {
    end.code = static_cast<std::uint32_t>(WEXITSTATUS(child->status));
  }
  return end;
}

void SystemForgetProcess(ProcessId process) {
  const auto child = Find(static_cast<pid_t>(process));
  if (child != followed.end()) followed.erase(child);
}

}  // namespace platform
