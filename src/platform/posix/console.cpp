/*
 * Reports command-line support, always yes, and whether stderr is a terminal.
 */
#include "platform/console.h"

#include <unistd.h>

namespace platform {

bool AnswersCommandLine() { return true; }

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
