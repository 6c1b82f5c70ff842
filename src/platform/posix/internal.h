// What the POSIX files of the platform layer share: clock reads, folder and
// link names, and one way to open and read a file. Each is written here
// once.
//
// The layer is written for Linux: /proc (the executable's path, the fds of
// the claim's holders, nameless files made whole with linkat), O_TMPFILE,
// statfs's file system magic numbers, signalfd-free self-pipes aside, and
// xdg-open for documents. Other POSIX systems would need those parts
// (paths.cpp, instance.cpp, replace_file.cpp, profile_cache.cpp's
// OnNetwork, shell.cpp's opener) written again; the rest is plain POSIX.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

std::int64_t Nanoseconds(const timespec& t);

// The wall clock now, and the monotonic one, in nanoseconds.
std::int64_t NowNs();
std::int64_t MonotonicNs();

// When the file's content last changed, on the wall clock.
std::int64_t ContentChangedNs(const struct stat& st);

// Sleeps until the wall clock reads when, or at once if it already does.
// False when a close request (SIGTERM, SIGINT, SIGHUP) waits to be answered:
// the sleep ends then, so the request is not kept waiting.
bool RestUntil(std::int64_t when);

// The same, close request or not: for a wait that must not drop a save.
void SleepUntil(std::int64_t when);

// Whether a close request waits, blocked, to be answered.
bool ClosePending();

// The folder that holds path, or "." for a bare name.
std::string FolderOrDot(const std::string& path);

// The file open at fd by a name: for the calls that take only a name,
// on a descriptor that cannot do the work itself (an O_PATH folder, a
// nameless file).
std::string ProcFdPath(int fd);

// path opened for reading: no controlling terminal, no wait on a FIFO, not
// inherited by launches. -1 and errno on failure.
int OpenReadOnly(const std::string& path);

// The stamp of name in the folder open at dir, the name looked at as it is
// (a link is not followed): 0, or the errno of the failed look. Taken with
// fstat() as every other stamp is, so a clock faked for tests (libfaketime
// shifts what fstat() says, not fstatat()) shifts them all alike.
int StatAt(int dir, const char* name, struct stat* st);

// Appends what is left of the file open at fd to bytes. False, with errno,
// on a read error, or with EFBIG once bytes would grow past limit.
bool ReadAll(int fd, std::size_t limit, std::string& bytes);

}  // namespace platform
