#include "platform/shell.h"

// windows.h comes first: the other headers build on it.
#include <windows.h>

#include <shellapi.h>

namespace platform {

std::intptr_t SystemShellExecute(void* owner, const char* verb, const char* file,
                                 const char* arguments, const char* folder, int show) {
  HINSTANCE result = ::ShellExecuteA(static_cast<HWND>(owner), verb, file, arguments, folder, show);
  return reinterpret_cast<std::intptr_t>(result);
}

std::uint32_t GetShortPathNameA(const char* long_path, char* room, std::uint32_t room_size) {
  return ::GetShortPathNameA(long_path, room, room_size);
}

}  // namespace platform
