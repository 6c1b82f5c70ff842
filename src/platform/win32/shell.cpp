#include "platform/shell.h"

// windows.h comes first: the other headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/stamp.h"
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

// The job each followed program was put in as it started, so a stop
// reaches what it started too. Without KILL_ON_JOB_CLOSE: velmoran's end
// or its letting go ends nothing.
std::vector<std::pair<HANDLE, HANDLE>> jobs;  // process, job

HANDLE JobOf(HANDLE process) {
  for (const auto& [p, job] : jobs) {
    if (p == process) return job;
  }
  return nullptr;
}

void PutInJob(HANDLE process) {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job == nullptr) return;
  if (!AssignProcessToJobObject(job, process)) {
    CloseHandle(job);
    return;
  }
  jobs.emplace_back(process, job);
}

// The ids of the processes in the job, or of the program alone.
std::vector<DWORD> ProcessesOf(HANDLE process) {
  std::vector<DWORD> ids;
  if (HANDLE job = JobOf(process)) {
    struct {
      JOBOBJECT_BASIC_PROCESS_ID_LIST list;
      ULONG_PTR more[255];
    } info{};
    info.list.NumberOfAssignedProcesses = 256;
    if (QueryInformationJobObject(job, JobObjectBasicProcessIdList, &info, sizeof info, nullptr)) {
      for (DWORD i = 0; i < info.list.NumberOfProcessIdsInList; ++i) {
        ids.push_back(static_cast<DWORD>(info.list.ProcessIdList[i]));
      }
    }
  }
  if (ids.empty()) ids.push_back(GetProcessId(process));
  return ids;
}

BOOL CALLBACK AskToClose(HWND window, LPARAM lparam) {
  const auto& ids = *reinterpret_cast<const std::vector<DWORD>*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  for (DWORD id : ids) {
    if (id == pid) PostMessageA(window, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

}  // namespace

void SystemStopProcess(ProcessId process, bool force) {
  const HANDLE handle = reinterpret_cast<HANDLE>(process);
  if (handle == nullptr) return;
  if (!force) {
    const std::vector<DWORD> ids = ProcessesOf(handle);
    EnumWindows(AskToClose, reinterpret_cast<LPARAM>(&ids));
    return;
  }
  if (HANDLE job = JobOf(handle)) {
    TerminateJobObject(job, 1);
  } else {
    TerminateProcess(handle, 1);
  }
}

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

ProcessEnd SystemPollProcess(ProcessId process) {
  const HANDLE handle = reinterpret_cast<HANDLE>(process);
  ProcessEnd end;
  DWORD code = 0;
  if (handle == nullptr || WaitForSingleObject(handle, 0) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(handle, &code)) {
    return end;
  }
  end.ended = true;
  end.code = code;
  FILETIME created, exited, kernel, user;
  if (GetProcessTimes(handle, &created, &exited, &kernel, &user)) {
    end.ran_ms = static_cast<std::int64_t>(Ticks(exited) - Ticks(created)) / 10'000;  // 100 ns
  }
  return end;
}

std::string ProcessIdentity(ProcessId process) {
  const HANDLE handle = reinterpret_cast<HANDLE>(process);
  FILETIME created, exited, kernel, user;
  const DWORD pid = handle != nullptr ? GetProcessId(handle) : 0;
  if (pid == 0 || !GetProcessTimes(handle, &created, &exited, &kernel, &user)) return "";
  return std::to_string(pid) + ":" + std::to_string(Ticks(created));
}

ProcessId TakeBackProcess(const std::string& identity) {
  const std::size_t colon = identity.find(':');
  if (colon == std::string::npos || colon == 0) return 0;
  const DWORD pid = std::strtoul(identity.c_str(), nullptr, 10);
  const HANDLE handle =
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
  if (handle == nullptr) return 0;
  const auto process = reinterpret_cast<ProcessId>(handle);
  // The very process, not a later one given its id; and one still running.
  if (ProcessIdentity(process) != identity || WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) {
    CloseHandle(handle);
    return 0;
  }
  return process;
}

void SystemForgetProcess(ProcessId process) {
  const HANDLE handle = reinterpret_cast<HANDLE>(process);
  for (auto at = jobs.begin(); at != jobs.end(); ++at) {
    if (at->first == handle) {
      CloseHandle(at->second);
      jobs.erase(at);
      break;
    }
  }
  if (process != 0) CloseHandle(handle);
}

std::uint32_t GetShortPathNameA(const char* long_path, char* room, std::uint32_t room_size) {
  return ::GetShortPathNameA(long_path, room, room_size);
}

}  // namespace platform
