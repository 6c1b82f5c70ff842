#include "platform/console.h"

namespace platform {

// A GUI-subsystem program: no console to answer on, and nobody to greet.
bool AnswersCommandLine() { return false; }

bool ErrorIsTerminal() { return false; }

}  // namespace platform
