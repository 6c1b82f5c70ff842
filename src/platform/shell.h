// Starting programs and opening documents.
#pragma once

#include <cstdint>
#include <string>

#include "platform/processes.h"
#include "platform/seams.h"

namespace platform {

constexpr int SW_MINIMIZE = 6;

// What came of a launch: whether the system started it, and if not, why,
// in a few words. Each system's own result codes stay in its shell file.
// A started program's process, when the system gave one, is ours to follow
// until ForgetProcess.
struct LaunchResult {
  bool started = false;
  std::string why;
  ProcessId process = 0;
};

// Opens the file with the verb: a program is started with the arguments
// (null for none), a document is opened with its associated program.
// Returns as soon as the start is under way.
LaunchResult SystemShellExecuteA(void* owner, const char* verb, const char* file,
                                 const char* arguments, const char* folder, int show);

// Starts a program (IsProgramFile) directly, with no window of its own,
// its standard input empty and its standard output and error appended, in
// the order written, to the file at output, which is judged as the log is
// (a file of the user's alone, never reached through another account's
// link). A .cmd or .bat goes through cmd.exe. Returns as the launch does.
LaunchResult SystemStartWithOutput(const char* file, const char* arguments, const char* folder,
                                   const char* output);

inline LaunchResult StartWithOutput(const char* file, const char* arguments, const char* folder,
                                    const char* output) {
  return seams.Shell.StartWithOutput(file, arguments, folder, output);
}

// Whether the existing file is a program, started itself, rather than a
// document opened by the program for its type: one the user may execute
// on POSIX systems; an .exe, .com, .cmd or .bat on Windows.
bool IsProgramFile(const std::string& file);

// How the shell takes an existing file: runs it as a program, hands it to
// the program for its type, or has no way to open it.
enum class Taken { kRun, kOpened, kNot };
Taken HowTaken(const std::string& file);

// What differs between the systems' shells, for the words velmoran-check
// uses: whether a path has a short (8.3) form; whether a program's words
// are passed as they are, with no shell between (so > and $HOME are plain
// words); and how a type gets a program to open it.
struct ShellTraits {
  bool short_paths;
  bool words_literal;
  const char* no_program_fix;
};
extern const ShellTraits kShellTraits;

inline LaunchResult ShellExecuteA(void* owner, const char* verb, const char* file,
                                  const char* arguments, const char* folder, int show) {
  return seams.Shell.ShellExecuteA(owner, verb, file, arguments, folder, show);
}

// Writes the short form of an existing path into the room and returns its
// length; 0 on failure, or the room needed when it is too small.
std::uint32_t GetShortPathNameA(const char* long_path, char* room, std::uint32_t room_size);

}  // namespace platform
