#include "platform/shell.h"

// windows.h comes first: the other headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace platform {

bool CanOpen(const std::string& file) {
  char program[MAX_PATH];
  return reinterpret_cast<std::intptr_t>(FindExecutableA(file.c_str(), nullptr, program)) > 32;
}

namespace {

// ShellExecuteA's result: above 32 means started; anything else is one of
// these reasons.
std::string LaunchFailure(std::intptr_t result) {
  switch (result) {
    case 0:
    case SE_ERR_OOM:
      return "out of memory";
    case ERROR_FILE_NOT_FOUND:
      return "file not found";
    case ERROR_PATH_NOT_FOUND:
      return "path not found";
    case ERROR_BAD_FORMAT:
      return "not a valid program";
    case SE_ERR_ACCESSDENIED:
      return "access denied";
    case SE_ERR_SHARE:
      return "sharing violation";
    case SE_ERR_ASSOCINCOMPLETE:
      return "incomplete file association";
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
      return "the program did not answer";
    case SE_ERR_NOASSOC:
      return "no program is associated with this file type";
    case SE_ERR_DLLNOTFOUND:
      return "a library was not found";
    default:
      return "error " + std::to_string(result);
  }
}

}  // namespace

LaunchResult SystemShellExecuteA(void* owner, const char* verb, const char* file,
                                 const char* arguments, const char* folder, int show) {
  const auto result = reinterpret_cast<std::intptr_t>(
      ::ShellExecuteA(static_cast<HWND>(owner), verb, file, arguments, folder, show));
  if (result > 32) return {true, ""};
  return {false, LaunchFailure(result)};
}

std::uint32_t GetShortPathNameA(const char* long_path, char* room, std::uint32_t room_size) {
  return ::GetShortPathNameA(long_path, room, room_size);
}

}  // namespace platform
