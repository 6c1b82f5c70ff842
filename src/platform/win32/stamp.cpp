/*
 * Reads a file's size and last write time into a Stamp, compares two stamps field by field, and
 * turns a FILETIME into one tick count.
 */
#include "platform/win32/stamp.h"

namespace platform {

Stamp StampOf(const char* file) {
  Stamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExA(file, GetFileExInfoStandard, &data)) {
    stamp.found = true;
    stamp.size_high = data.nFileSizeHigh;
    stamp.size_low = data.nFileSizeLow;
    stamp.written = data.ftLastWriteTime;
  }
  // A missing or unreadable file keeps the defaults, so any two such stamps compare Same.
  return stamp;
}

bool Same(const Stamp& a, const Stamp& b) {
  return a.found == b.found && a.size_high == b.size_high && a.size_low == b.size_low &&
         CompareFileTime(&a.written, &b.written) == 0;
}

ULONGLONG Ticks(const FILETIME& t) {
  ULARGE_INTEGER value{};
  value.LowPart = t.dwLowDateTime;
  value.HighPart = t.dwHighDateTime;
  return value.QuadPart;
}

}  // namespace platform
