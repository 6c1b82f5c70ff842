#include "platform/posix/file_looks.h"

#include <cerrno>
#include <cstdint>

#include "platform/profile.h"

namespace platform {
namespace {

struct Look {
  std::string path;
  std::uint64_t operation = 0;
  int error = 0;
  struct stat st {};
};

// An operation touches two files at most (the default settings file and the
// one it redirects to), so a handful of looks is plenty.
Look looks[4];
std::size_t next_look = 0;
int open_operations = 0;
std::uint64_t operation = 0;

}  // namespace

ProfileOperation::ProfileOperation() {
  if (open_operations++ == 0) ++operation;
}

ProfileOperation::~ProfileOperation() { --open_operations; }

int LookAt(const std::string& path, struct stat* st) {
  if (open_operations > 0) {
    for (const Look& look : looks) {
      if (look.operation == operation && look.path == path) {
        *st = look.st;
        return look.error;
      }
    }
  }
  const int error = stat(path.c_str(), st) == 0 ? 0 : errno;
  if (open_operations > 0) {
    Look& look = looks[next_look++ % (sizeof looks / sizeof looks[0])];
    look.path = path;
    look.operation = operation;
    look.error = error;
    look.st = *st;
  }
  return error;
}

std::uint64_t CurrentOperation() { return open_operations > 0 ? operation : 0; }

void ForgetLook(const std::string& path) {
  for (Look& look : looks) {
    if (look.path == path) look.operation = 0;
  }
}

}  // namespace platform
