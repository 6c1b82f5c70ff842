// A stand-in for renameat(), loaded into velmoran with LD_PRELOAD: the
// first rename is held back for HOLD_RENAME_MS milliseconds, so a test can
// save into the old file just then. The file HOLD_RENAME_HELD is made when
// the hold begins, and HOLD_RENAME_DONE once the real rename has returned.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

bool held = false;

void Mark(const char* variable) {
  const char* path = std::getenv(variable);
  if (path == nullptr) return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

}  // namespace

extern "C" int renameat(int old_dir, const char* old_name, int new_dir, const char* new_name) {
  using Rename = int (*)(int, const char*, int, const char*);
  static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat"));
  const bool first = !held;
  if (first) {
    held = true;
    Mark("HOLD_RENAME_HELD");
    const char* ms = std::getenv("HOLD_RENAME_MS");
    const long wait_ms = ms != nullptr ? std::atol(ms) : 200;
    timespec pause{wait_ms / 1000, (wait_ms % 1000) * 1'000'000};
    while (nanosleep(&pause, &pause) != 0) {
    }
  }
  const int result = real(old_dir, old_name, new_dir, new_name);
  if (first) Mark("HOLD_RENAME_DONE");
  return result;
}
