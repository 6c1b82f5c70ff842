#include "platform/posix/children.h"

#include <sys/wait.h>

namespace platform {

void ReapChildren() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace platform
