// The services tests may replace start out as the real ones.
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/shell.h"

namespace platform {

LocalTime (*Now)() = SystemClock;
std::string (*ExecutablePath)() = SystemExecutablePath;
bool (*WritePrivateProfileStringA)(const char*, const char*, const char*,
                                   const char*) = SystemWritePrivateProfileString;
std::intptr_t (*ShellExecuteA)(void*, const char*, const char*, const char*, const char*,
                               int) = SystemShellExecute;

}  // namespace platform
