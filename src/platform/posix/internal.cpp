/*
 * Clock reads in int64 nanoseconds, sleeps measured against the wall clock, path helpers, and
 * descriptor-based opens and reads shared by the POSIX platform files.
 */
#include "platform/posix/internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/paths.h"

namespace platform {

std::int64_t Nanoseconds(const timespec& t) {
  // Seconds scaled, then nanoseconds added: {2, 5} gives 2000000005.
  return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Nanoseconds(now);
}

std::int64_t ContentChangedNs(const struct stat& st) { return Nanoseconds(st.st_mtim); }

bool RestUntil(std::int64_t when) {
  // Sleeping in 50 ms slices and re-reading the wall clock means a pending close request is
  // noticed within one slice.
  constexpr std::int64_t kSliceNs = 50'000'000;
  for (;;) {
    if (ClosePending()) return false;
    const std::int64_t wait = std::min(when - NowNs(), kSliceNs);
    if (wait <= 0) return true;
    timespec pause{0, static_cast<long>(wait)};
    nanosleep(&pause, nullptr);
  }
}

void SleepUntil(std::int64_t when) {
  // Each pass recomputes the remaining wait, since nanosleep may end early on a signal.
  for (std::int64_t wait; (wait = when - NowNs()) > 0;) {
    timespec pause{static_cast<time_t>(wait / 1'000'000'000),
                   static_cast<long>(wait % 1'000'000'000)};
    nanosleep(&pause, nullptr);
  }
}

bool ClosePending() {
  sigset_t pending;
  // sigpending sees only blocked signals that are waiting; a failed call counts as no request.
  if (sigpending(&pending) != 0) return false;
  return sigismember(&pending, SIGTERM) == 1 || sigismember(&pending, SIGINT) == 1 ||
         sigismember(&pending, SIGHUP) == 1;
}

std::string FolderOrDot(const std::string& path) {
  const std::string folder = FolderOf(path);
  return folder.empty() ? "." : folder;
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int StatAt(int dir, const char* name, struct stat* st) {
  // O_NOFOLLOW with O_PATH opens a link itself, so fstat stamps the link, not its target.
  const int fd = openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = fstat(fd, st) == 0 ? 0 : errno;
  close(fd);
  return error;
}

int OpenReadOnly(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

bool ReadAll(int fd, std::size_t limit, std::string& bytes) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // With limit 100000, a second 65536-byte chunk would make 131072 and fails, leaving the first
    // 65536 in bytes.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      errno = EFBIG;
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace platform
