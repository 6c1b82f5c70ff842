#include "platform/shell.h"

// windows.h comes first: the other headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/jobs.h"
#include "platform/win32/trust.h"

namespace platform {

// Programs and documents alike go to the program the shell finds for them.
Taken HowTaken(const std::string& file) {
  char program[MAX_PATH];
  return reinterpret_cast<std::intptr_t>(FindExecutableA(file.c_str(), nullptr, program)) > 32
             ? Taken::kRun
             : Taken::kNot;
}

const ShellTraits kShellTraits = {
    true, false, "choose a program for its type (Open with, then Always use this app)"};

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

// ShellExecuteExA's failure is in hInstApp as ShellExecuteA's result would
// be; where it is not, the thread's last error says it in the same codes.
std::intptr_t LastErrorAsResult(std::intptr_t result) {
  if (result > 0 && result <= 32) return result;
  const DWORD error = GetLastError();
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return SE_ERR_ACCESSDENIED;
    case ERROR_NO_ASSOCIATION:
      return SE_ERR_NOASSOC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return SE_ERR_OOM;
    default:
      return static_cast<std::intptr_t>(error);
  }
}

}  // namespace

namespace {

bool EndsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return text.size() >= n && lstrcmpiA(text.c_str() + text.size() - n, tail) == 0;
}

bool IsBatchFile(const std::string& file) {
  return EndsWith(file, ".cmd") || EndsWith(file, ".bat");
}

// A handle the program inherits: made inheritable for this start only.
HANDLE Inheritable(HANDLE handle) {
  if (handle != nullptr) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

}  // namespace

bool IsProgramFile(const std::string& file) {
  return EndsWith(file, ".exe") || EndsWith(file, ".com") || IsBatchFile(file);
}

LaunchResult SystemStartWithOutput(const char* file, const char* arguments, const char* folder,
                                   const char* output) {
  if (file == nullptr || *file == '\0') return {false, "no file to start"};
  const HANDLE out = OpenForAppend(output, UserSid());
  if (out == nullptr) return {false, std::string("its Output ") + output + " cannot be written"};
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE nul = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 OPEN_EXISTING, 0, nullptr);
  // A batch file runs in cmd.exe, the whole command line quoted once more
  // as cmd /c takes it: "/c" then the line in outer quotes, kept as is.
  std::string application = file;
  std::string line = std::string("\"") + file + "\"" + (arguments ? std::string(" ") + arguments : "");
  if (IsBatchFile(file)) {
    char system[MAX_PATH];
    const UINT n = GetSystemDirectoryA(system, sizeof system);
    application = std::string(system, n < sizeof system ? n : 0) + "\\cmd.exe";
    line = "cmd.exe /d /c \"" + line + "\"";
  }
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWMINNOACTIVE;
  si.hStdInput = nul != INVALID_HANDLE_VALUE ? nul : nullptr;
  si.hStdOutput = Inheritable(out);
  si.hStdError = out;
  PROCESS_INFORMATION pi{};
  std::vector<char> room(line.begin(), line.end());
  room.push_back('\0');
  // Suspended until it is in its job, so nothing it starts escapes a stop.
  const BOOL ok = CreateProcessA(application.c_str(), room.data(), nullptr, nullptr, TRUE,
                                 CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                                 folder != nullptr && *folder != '\0' ? folder : nullptr, &si, &pi);
  const DWORD error = GetLastError();
  CloseHandle(out);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (!ok) {
    SetLastError(error);
    return {false, LaunchFailure(LastErrorAsResult(0))};
  }
  PutInJob(pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  return {true, "", reinterpret_cast<ProcessId>(pi.hProcess)};
}

LaunchResult SystemShellExecuteA(void* owner, const char* verb, const char* file,
                                 const char* arguments, const char* folder, int show) {
  // ShellExecuteA's launch, with the started process's handle kept so that
  // its end can be looked at later. No error box: a box runs a modal loop
  // of its own, which would hold the log back until someone closes it (and
  // deliver ticks inside the launch); the error comes back and is logged.
  // Nothing is left running in the background once it returns, so the
  // result is the launch's own.
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.hwnd = static_cast<HWND>(owner);
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = arguments;
  info.lpDirectory = folder;
  info.nShow = show;
  const BOOL ok = ::ShellExecuteExA(&info);
  const auto result = reinterpret_cast<std::intptr_t>(info.hInstApp);
  if (ok && result > 32) {
    // At once, before it starts much: what it starts later is in the job
    // too. (A process the shell made can only be put in a job after it
    // began.)
    if (info.hProcess != nullptr) PutInJob(info.hProcess);
    return {true, "", reinterpret_cast<ProcessId>(info.hProcess)};
  }
  if (info.hProcess != nullptr) CloseHandle(info.hProcess);
  return {false, LaunchFailure(ok ? result : LastErrorAsResult(result))};
}

std::uint32_t GetShortPathNameA(const char* long_path, char* room, std::uint32_t room_size) {
  return ::GetShortPathNameA(long_path, room, room_size);
}

}  // namespace platform
