// Holds the first name of a settings file's claim with an object of another
// kind (an event), as any program of the user's session could, and waits.
// The name is the claim's own: the full path in capitals, hashed.
//   squat_claim.exe SETTINGS_PATH
#include <windows.h>

#include <cstdio>

#include "text/ascii.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(argv[1], sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return 1;
  const std::uint64_t h = ascii::Fnv1a(std::string_view(full, n), [](char c) {
    return c == '/' ? '\\' : ascii::ToUpper(c);
  });
  char name[64];
  std::snprintf(name, sizeof name, "Global\\velmoran-%08lx%08lx", static_cast<unsigned long>(h >> 32),
                static_cast<unsigned long>(h & 0xFFFFFFFFu));
  if (CreateEventA(nullptr, TRUE, FALSE, name) == nullptr) return 1;
  std::printf("%s\n", name);
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
