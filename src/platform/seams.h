// The table of platform services that tests may replace, in the manner of
// SQLite's system-call table: every call the program makes to one of these
// goes through the table, so a test can stop the clock, move the program,
// fail a read or a write, or watch launches instead of making them.
//
// One naming rule: a member is named after the service it stands for, and
// the real service is System followed by that name. The thin wrappers in the
// service headers keep the members' names for the program's code.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct LocalTime;
struct LaunchResult;
struct ProcessEnd;
struct Refusal;

// The profile functions see one file the same way, so a test swaps them
// all together: a file that one of them cannot read, none of them can.
struct ProfileFunctions {
  std::uint32_t (*GetPrivateProfileStringA)(const char* section, const char* key,
                                            const char* default_value, char* buffer,
                                            std::uint32_t room, const char* file);
  bool (*ProfileNameListed)(const char* section, const char* name, std::uint32_t room,
                            const char* file);
  bool (*WritePrivateProfileStringA)(const char* section, const char* key, const char* value,
                                     const char* file);
  Refusal (*ProfileFileRefusal)(const char* file);
};

// The clock and its zone, swapped together: Now() is LocalAt() of the true
// time now, so a fake present moment always has a zone that agrees.
struct ClockFunctions {
  LocalTime (*Now)();
  LocalTime (*LocalAt)(std::int64_t utc);
};

// The launch and what is asked of the processes it gives, swapped
// together: a fake launch's processes are known only to a fake poll.
struct ShellFunctions {
  LaunchResult (*ShellExecuteA)(void* owner, const char* verb, const char* file,
                                const char* arguments, const char* folder, int show);
  ProcessEnd (*PollProcess)(std::uintptr_t process);
  void (*ForgetProcess)(std::uintptr_t process);
  void (*StopProcess)(std::uintptr_t process, bool force);
  LaunchResult (*StartWithOutput)(const char* file, const char* arguments, const char* folder,
                                  const char* output);
};

struct Seams {
  ClockFunctions Clock;
  std::string (*ExecutablePath)();
  ProfileFunctions Profile;
  ShellFunctions Shell;
};

extern Seams seams;

// The real clock, profile and shell functions, each as one unit.
extern const ClockFunctions SystemClock;
extern const ProfileFunctions SystemProfile;
extern const ShellFunctions SystemShell;

// Puts every member back to the real service.
void ResetSeams();

}  // namespace platform
