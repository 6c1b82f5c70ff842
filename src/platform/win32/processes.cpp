// What becomes of the programs velmoran started: each is put in a job of
// its own as it starts, so a stop reaches what it started too; its end is
// looked at through its process handle.
#include "platform/processes.h"

// windows.h comes first: the other headers build on it.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/jobs.h"
#include "platform/win32/stamp.h"

namespace platform {
namespace {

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

}  // namespace

void PutInJob(HANDLE process) {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (job == nullptr) return;
  if (!AssignProcessToJobObject(job, process)) {
    CloseHandle(job);
    return;
  }
  jobs.emplace_back(process, job);
}

namespace {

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

}  // namespace platform
