// Without a window system the hidden window is a loop on one thread: it
// sleeps until Timer1 is due or a signal arrives. Signal handlers only write
// the signal's number into a pipe; the loop does the work, so a tick and the
// close request are never handled at the same time.
#include "platform/message_loop.h"

#include "platform/posix/children.h"
#include "platform/posix/internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

int wake_pipe[2] = {-1, -1};
std::uint32_t interval_ms = 0;
std::int64_t next_tick_ms = 0;
std::int64_t next_minute_ms = 0;

const int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t CloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signo : kCloseSignals) sigaddset(&set, signo);
  return set;
}

std::int64_t MonotonicMs() { return MonotonicNs() / 1'000'000; }

// Milliseconds until just past the next minute of the wall clock: the
// first look at each minute comes at its start, not up to a period late.
// A little past it, so a wake a hair early still finds the new minute.
std::int64_t MsToNextMinute() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t into = (static_cast<std::int64_t>(now.tv_sec) % 60) * 1000 +
                            now.tv_nsec / 1'000'000;
  return 60'000 - into + kPastTheMinuteMs;
}

void OnSignal(int signo) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signo);
  if (write(wake_pipe[1], &byte, 1) < 0) {
    // A full pipe already holds a wake-up; nothing is lost.
  }
  errno = saved;
}

void SetNonBlockingCloexec(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Descriptors inherited from whoever started us must not leak on into the
// programs we start.
void CloseOnExecInherited() {
  DIR* dir = opendir("/dev/fd");
  if (dir == nullptr) dir = opendir("/proc/self/fd");
  if (dir != nullptr) {
    const int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
      const int fd = std::atoi(entry->d_name);
      if (fd > 2 && fd != own) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    closedir(dir);
    return;
  }
  const long max = sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (max > 0 && max < 65536 ? max : 65536); ++fd) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

// Empties the pipe; true when a close request was among the signals.
bool ReadSignals() {
  bool close_requested = false;
  unsigned char bytes[64];
  ssize_t n;
  while ((n = read(wake_pipe[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == SIGCHLD) continue;
      close_requested = true;
    }
  }
  return close_requested;
}

// Where there is no window, the signals are what asks the program to close.
void InstallSignalPipe() {
  if (wake_pipe[0] >= 0) return;
  if (pipe(wake_pipe) != 0) std::abort();
  SetNonBlockingCloexec(wake_pipe[0]);
  SetNonBlockingCloexec(wake_pipe[1]);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signo : kCloseSignals) sigaction(signo, &action, nullptr);
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &action, nullptr);
}

}  // namespace

void PrepareProcess() {
  // A close request that comes during start-up waits until the loop runs:
  // the program then writes its start line and one shutdown line, instead
  // of dying without either.
  const sigset_t close_signals = CloseSignals();
  sigprocmask(SIG_BLOCK, &close_signals, nullptr);
  InstallSignalPipe();
  CloseOnExecInherited();
  std::signal(SIGPIPE, SIG_IGN);
}

void SetTimer1Interval(std::uint32_t milliseconds) {
  InstallSignalPipe();
  interval_ms = milliseconds;
  next_tick_ms = MonotonicMs() + milliseconds;
  next_minute_ms = MonotonicMs() + MsToNextMinute();
}

std::uint32_t Timer1Interval() { return interval_ms; }

void WakeWithin(std::uint32_t milliseconds) {
  next_tick_ms = std::min(next_tick_ms, MonotonicMs() + milliseconds);
}

void* OwnerWindow() { return nullptr; }

void RunMessageLoop(void (*tick)(), void (*query_unload)()) {
  InstallSignalPipe();
  const sigset_t close_signals = CloseSignals();
  sigprocmask(SIG_UNBLOCK, &close_signals, nullptr);
  for (;;) {
    int timeout = -1;
    if (interval_ms > 0) {
      const std::int64_t wait = std::min(next_tick_ms, next_minute_ms) - MonotonicMs();
      timeout = wait > 0 ? static_cast<int>(wait) : 0;
    }
    pollfd wake{wake_pipe[0], POLLIN, 0};
    const int ready = poll(&wake, 1, timeout);
    if (ready < 0 && errno != EINTR) std::abort();
    if (ready > 0) {
      const bool close_requested = ReadSignals();
      ReapChildren();
      if (close_requested) {
        if (query_unload != nullptr) query_unload();
        return;
      }
    }
    if (interval_ms > 0 && MonotonicMs() >= std::min(next_tick_ms, next_minute_ms)) {
      // Like a window timer's, the ticks keep to their plan whatever a walk
      // costs; after a walk that overran its period the next tick comes at
      // once, and missed ones are not made up for. The wake at the minute
      // is one more tick, planned afresh from the wall clock each time,
      // which a clock set or a sleep may have moved.
      if (tick != nullptr) tick();
      const std::int64_t now = MonotonicMs();
      if (now >= next_tick_ms) {
        next_tick_ms += interval_ms;
        if (next_tick_ms < now) next_tick_ms = now;
      }
      next_minute_ms = now + MsToNextMinute();
    }
  }
}

}  // namespace platform
