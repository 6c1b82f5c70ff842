// A stand-in for a user's program: appends the command line it was started
// with to record.out in its current folder, so a test can see both the
// arguments and the working folder it was given. Given the word sleep, it
// then runs on for ten minutes, as a slow job would; given the word parent,
// it first starts itself with the word sleep, as a job that starts another.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main() {
  std::FILE* out = std::fopen("record.out", "ab");
  if (out == nullptr) return 1;
  std::fprintf(out, "%s\n", GetCommandLineA());
  std::fclose(out);
  if (std::strstr(GetCommandLineA(), " parent") != nullptr) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    char line[MAX_PATH + 16];
    std::snprintf(line, sizeof line, "\"%s\" child sleep", self);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
  }
  if (std::strstr(GetCommandLineA(), " sleep") != nullptr) Sleep(10 * 60 * 1000);
  return 0;
}
