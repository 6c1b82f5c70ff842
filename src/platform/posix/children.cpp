#include "platform/posix/children.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/internal.h"
#include "platform/processes.h"

namespace platform {
namespace {

struct Child {
  ProcessId id;
  pid_t pid;
  bool ended;
  int status;
  // On the monotonic clock: the start, then the moment it was collected,
  // which the wake-up on SIGCHLD makes the moment it ended.
  std::int64_t started_ns;
  std::int64_t ended_ns;
  // Started by an earlier velmoran: not our child, so its end is seen, not
  // collected, and says nothing of how it went. Its start time, as
  // /proc/PID/stat gives it, tells it from a later process of its pid.
  std::string taken_back;
};

// Few enough to search one by one; the launcher bounds how many it follows.
std::vector<Child> followed;
ProcessId last_id = 0;

std::vector<Child>::iterator Find(ProcessId id) {
  return std::find_if(followed.begin(), followed.end(),
                      [id](const Child& c) { return c.id == id; });
}

std::string SignalName(int signo) {
  const char* abbrev = sigabbrev_np(signo);
  return abbrev != nullptr ? std::string("SIG") + abbrev : "signal " + std::to_string(signo);
}

// The process's start time (clock ticks after boot), "" when there is no
// such process or it is a zombie, which has ended.
std::string StartTimeOf(pid_t pid) {
  std::string stat;
  const int fd = OpenReadOnly("/proc/" + std::to_string(pid) + "/stat");
  if (fd < 0) return "";
  const bool read = ReadAll(fd, 4096, stat);
  close(fd);
  if (!read) return "";
  // Fields after the command, whose name may hold blanks and brackets.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::size_t at = close + 2;
  if (at < stat.size() && stat[at] == 'Z') return "";
  for (int field = 3; field < 22 && at != std::string::npos; ++field) {
    at = stat.find(' ', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return "";
  return stat.substr(at, stat.find(' ', at) - at);
}

}  // namespace

ProcessId AdoptChild(pid_t pid) {
  if (pid <= 0) return 0;
  followed.push_back({++last_id, pid, false, 0, MonotonicNs(), 0, ""});
  return last_id;
}

std::string ProcessIdentity(ProcessId process) {
  const auto child = Find(process);
  if (child == followed.end() || child->ended) return "";
  const std::string started =
      child->taken_back.empty() ? StartTimeOf(child->pid) : child->taken_back;
  return started.empty() ? "" : std::to_string(child->pid) + ":" + started;
}

ProcessId TakeBackProcess(const std::string& identity) {
  const std::size_t colon = identity.find(':');
  if (colon == std::string::npos || colon == 0) return 0;
  const long pid = std::strtol(identity.c_str(), nullptr, 10);
  const std::string started = identity.substr(colon + 1);
  if (pid <= 0 || started.empty() || StartTimeOf(static_cast<pid_t>(pid)) != started) return 0;
  followed.push_back({++last_id, static_cast<pid_t>(pid), false, 0, MonotonicNs(), 0, started});
  return last_id;
}

pid_t PidOf(ProcessId process) {
  const auto child = Find(process);
  return child != followed.end() && !child->ended ? child->pid : 0;
}

void RecordEnd(pid_t pid, int status) {
  // Only a record still waiting: an ended one of the same pid belongs to
  // an earlier child, collected before this pid was given out again.
  const auto child = std::find_if(followed.begin(), followed.end(),
                                  [pid](const Child& c) { return c.pid == pid && !c.ended; });
  if (child == followed.end()) return;
  child->ended = true;
  child->status = status;
  child->ended_ns = MonotonicNs();
}

void ReapChildren() {
  // A child nobody follows is collected all the same; only its end is
  // dropped.
  int status = 0;
  pid_t pid;
  while ((pid = waitpid(-1, &status, WNOHANG)) > 0) RecordEnd(pid, status);
}

ProcessEnd SystemPollProcess(ProcessId process) {
  ReapChildren();
  const auto child = Find(process);
  if (child != followed.end() && !child->taken_back.empty() && !child->ended &&
      StartTimeOf(child->pid) != child->taken_back) {
    child->ended = true;
    child->ended_ns = MonotonicNs();
  }
  if (child == followed.end() || !child->ended) return {};
  if (!child->taken_back.empty()) {
    ProcessEnd end;
    end.ended = true;
    end.known = false;
    return end;
  }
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

void SystemStopProcess(ProcessId process, bool force) {
  // The program leads a session, and so a process group, of its own, which
  // holds what it started unless they left it; the group keeps its id
  // while any of them lives, so the record's pid still names it after the
  // leader ended.
  const auto child = Find(process);
  if (child != followed.end()) kill(-child->pid, force ? SIGKILL : SIGTERM);
}

void SystemForgetProcess(ProcessId process) {
  const auto child = Find(process);
  if (child != followed.end()) followed.erase(child);
}

}  // namespace platform
