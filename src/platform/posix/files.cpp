#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"
#include "platform/posix/internal.h"
#include "platform/posix/profile_cache.h"
#include "platform/posix/trust.h"
#include "platform/refusal.h"

namespace platform {

const char kLineEnd[] = "\n";

bool OrdinaryFileExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && LookAt(name, &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileVersion(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return "";
  char text[160];
  std::snprintf(text, sizeof text, "%llu:%llu:%lld:%lld.%ld:%lld.%ld",
                static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
  return text;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

namespace {

// Says once per log why velmoran does not write it.
void SayOnce(const std::string& path, const char* why) {
  static std::string said;
  if (said == path) return;
  said = path;
  std::fprintf(stderr, "velmoran: not writing the log %s: %s\n", path.c_str(), why);
}

// The last bytes of the regular file open at fd, at most limit of them.
bool ReadTail(int fd, std::size_t limit, std::string& bytes, std::uint64_t& size) {
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t from = size > limit ? size - limit : 0;
  // Lines the log gains meanwhile are left for the next look.
  bytes.resize(static_cast<std::size_t>(size - from));
  std::size_t got = 0;
  while (ok && got < bytes.size()) {
    const ssize_t n = pread(fd, &bytes[got], bytes.size() - got, static_cast<off_t>(from + got));
    if (n < 0 && errno == EINTR) continue;
    ok = n >= 0;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return ok;
}

}  // namespace

namespace {

// The log opened with flags, or -1 with why set: never reached through a
// link that another account owns, which could lead into any file of the
// user's, only in a folder no other account may change, and only a regular
// file of the user's with one name: not another account's file, nor a
// FIFO, socket or device someone else may be reading.
int OpenLogAt(const std::string& path, int flags, std::string& why) {
  // Opened, or made, in the folder the walk reached, never through another
  // account's link, and only once that folder is judged: whoever may
  // rename what it holds may put any file of the user's in the log's place
  // (or read what a file made there is given).
  std::string last;
  Refusal way;
  const int dir = OpenJudgedFolder(path, last, way);
  if (dir < 0) {
    why = way ? RefusalText(way) : std::strerror(errno);
    return -1;
  }
  struct stat folder {};
  if (fstat(dir, &folder) != 0 || FolderMayBeChanged(dir, folder, RunningUserAlone())) {
    why = "another account may rename or replace what its folder holds";
    close(dir);
    return -1;
  }
  const int fd = openat(dir, last.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC,
                        0600);
  const int error = errno;
  close(dir);
  if (fd < 0) {
    why = std::strerror(error);
    errno = error;
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else if (!TrustedOwner(st.st_uid, RunningUserAlone())) {
    why = "another account owns it";
  } else if (st.st_nlink > 1) {
    // The other name may be any file of the user's, linked where hard
    // links are not protected by another account.
    why = "it has more than one name (a hard link)";
  }
  if (!why.empty()) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int OpenForAppend(const std::string& path) {
  std::string why;
  const int fd = OpenLogAt(path, O_WRONLY | O_APPEND | O_CREAT, why);
  if (fd < 0) SayOnce(path, why.c_str());
  return fd;
}

std::string LogRefusal(const std::string& path) {
  std::string why;
  const int fd = OpenLogAt(path, O_RDONLY, why);
  if (fd >= 0) close(fd);
  // A log not made yet is made by its first line, as velmoran makes it, in
  // a folder that is there.
  return fd < 0 && errno == ENOENT && FolderExists(FolderOf(path)) ? "" : why;
}

bool ReadLogTail(const std::string& path, std::size_t limit, std::string& bytes,
                 std::uint64_t& size) {
  std::string why;
  const int fd = OpenLogAt(path, O_RDONLY, why);
  if (fd < 0) return false;
  const bool ok = ReadTail(fd, limit, bytes, size);
  close(fd);
  return ok;
}

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  const int fd = OpenReadOnly(path);
  if (fd < 0) return false;
  const bool ok = ReadAll(fd, limit, bytes);
  close(fd);
  return ok;
}

bool ReadFileHead(const std::string& path, std::size_t count, std::string& bytes) {
  const int fd = OpenReadOnly(path);
  if (fd < 0) return false;
  bytes.assign(count, '\0');
  ssize_t got = 0;
  while ((got = read(fd, &bytes[0], count)) < 0 && errno == EINTR) {
  }
  close(fd);
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return got >= 0;
}

bool ReadFileTail(const std::string& path, std::size_t limit, std::string& bytes,
                  std::uint64_t& size) {
  const int fd = OpenReadOnly(path);
  if (fd < 0) return false;
  const bool ok = ReadTail(fd, limit, bytes, size);
  close(fd);
  return ok;
}

namespace {

// The log renamed to its ".1" inside the folder the walk judged, so the
// rename cannot be sent elsewhere by a link changed meanwhile.
void MoveAside(const std::string& path) {
  std::string last;
  Refusal why;
  const int dir = OpenJudgedFolder(path, last, why);
  if (dir < 0) return;
  if (renameat(dir, last.c_str(), dir, (last + kAsideSuffix).c_str()) != 0) {
    SayOnce(path, std::strerror(errno));
  }
  close(dir);
}

}  // namespace

bool AppendToFile(const std::string& path, const std::string& bytes, std::uint64_t limit) {
  // O_APPEND makes each write land whole at the end, so two programs
  // sharing a log never cut into each other's lines.
  int fd = OpenForAppend(path);
  if (fd < 0) return false;
  struct stat before {};
  bool sized = fstat(fd, &before) == 0;
  if (sized && limit > 0 && before.st_size > 0 &&
      static_cast<std::uint64_t>(before.st_size) + bytes.size() > limit) {
    close(fd);
    MoveAside(path);
    fd = OpenForAppend(path);
    if (fd < 0) return false;
    sized = fstat(fd, &before) == 0;
  }
  ssize_t n;
  do {
    n = write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  // Half a line would glue the next one onto it: a nearly full disk loses
  // the line instead.
  if (n >= 0 && static_cast<std::size_t>(n) < bytes.size() && sized) {
    if (ftruncate(fd, before.st_size) != 0) {
    }
  }
  close(fd);
  return n >= 0 && static_cast<std::size_t>(n) == bytes.size();
}

}  // namespace platform
