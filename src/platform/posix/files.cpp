#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/file_looks.h"

namespace platform {

const char kLineEnd[] = "\n";

bool OrdinaryFileExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && LookAt(name, &st) == 0 && S_ISREG(st.st_mode);
}

void AppendToFile(const std::string& path, const std::string& bytes) {
  // O_APPEND makes each write land whole at the end, so two programs
  // sharing a log never cut into each other's lines.
  int fd =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return;
  ssize_t n;
  do {
    n = write(fd, bytes.data(), bytes.size());
  } while (n < 0 && errno == EINTR);
  close(fd);
}

}  // namespace platform
