// A stand-in for a user's program: appends the command line it was started
// with to record.out in its current folder, so a test can see both the
// arguments and the working folder it was given. Given the word sleep, it
// then runs on for ten minutes, as a slow job would.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main() {
  std::FILE* out = std::fopen("record.out", "ab");
  if (out == nullptr) return 1;
  std::fprintf(out, "%s\n", GetCommandLineA());
  std::fclose(out);
  if (std::strstr(GetCommandLineA(), " sleep") != nullptr) Sleep(10 * 60 * 1000);
  return 0;
}
