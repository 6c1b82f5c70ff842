// The console, where there is one: velmoran on Linux answers its command
// line and greets a terminal; velmoran.exe is a windowless program with
// neither.
#pragma once

namespace platform {

// Whether the program reads its command line (--help, --version).
bool AnswersCommandLine();

// Whether standard error is a terminal a person is looking at.
bool ErrorIsTerminal();

}  // namespace platform
