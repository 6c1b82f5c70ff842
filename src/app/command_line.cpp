/*
 * Answers --help, -h and --version on the console and refuses any other argument. With no
 * argument, or where the platform answers no command line, it returns -1 and start-up goes on.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace {

const char kUsage[] =
    "usage: velmoran [--help | --version]\n"
    "\n"
    "Starts the programs and opens the documents that velmoran.ini, beside\n"
    "the program, names, at the minutes written there, and runs until it is\n"
    "stopped (Ctrl-C, or SIGTERM). Everything it does comes from that file;\n"
    "velmoran-check shows the schedule, the last start of each entry and\n"
    "whether velmoran runs.\n"
    "\n"
    "  --help     show this and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int AnswerCommandLine(int argc, char** argv) {
  if (!platform::AnswersCommandLine() || argc < 2) return -1;
  const std::string arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    std::puts("velmoran " VELMORAN_VERSION);
    return 0;
  }
  // The first argument is named unless it is a known flag followed by more. For "--help x", x is
  // the one named.
  const std::string bad = argc == 2 || (arg != "--help" && arg != "-h" && arg != "--version")
                              ? arg
                              : std::string(argv[2]);
  std::fprintf(stderr, "velmoran: %s: not an argument velmoran takes\n\n%s", bad.c_str(), kUsage);
  return 2;
}
