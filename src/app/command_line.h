// velmoran takes no work from its command line: everything it does comes
// from its settings file. Where there is a console, it answers --help and
// --version, and refuses anything else, before it touches a file.
#pragma once

// -1 when velmoran should go on and run; otherwise the exit status, after
// the answer (stdout) or the reason and the usage (stderr).
int AnswerCommandLine(int argc, char** argv);
