// A file's stamp: what tells its versions apart for the Windows writer and
// the read gate's memo.
#pragma once

#include <windows.h>

namespace platform {

// The file's identity for a change made meanwhile: its size and the time
// its content was last written.
struct Stamp {
  bool found = false;
  DWORD size_high = 0;
  DWORD size_low = 0;
  FILETIME written{};
};

Stamp StampOf(const char* file);
bool Same(const Stamp& a, const Stamp& b);

// A FILETIME as one number of 100 ns ticks.
ULONGLONG Ticks(const FILETIME& t);

}  // namespace platform
