// The Windows settings writer: kernel32 rewrites a file in place, which a
// kill or a full disk tears, so each change is made by kernel32 on a copy
// beside the file, checked, and renamed into place if nobody saved the file
// meanwhile.
#include "platform/profile.h"

#include <windows.h>

#include <aclapi.h>
#include <ntsecapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/refusal.h"
#include "platform/win32/replace_file.h"
#include "platform/win32/stamp.h"
#include "platform/win32/trust.h"
#include "platform/write_timing.h"
#include "text/profile_layout.h"

namespace platform {

// kernel32 keeps its own copy of profile files and checks them itself.
ProfileOperation::ProfileOperation() = default;
ProfileOperation::~ProfileOperation() = default;

namespace {

const char kTempSuffix[] = ".velmoran-tmp";

// file.XXXXXXXXXXXXXXXX.velmoran-tmp: beside the file, and a name no one
// can foresee: 64 bits from the system's random source.
std::string TempName(const char* file) {
  unsigned long high = 0;
  unsigned long low = 0;
  if (!RtlGenRandom(&high, sizeof high) || !RtlGenRandom(&low, sizeof low)) {
    high = GetTickCount() ^ (GetCurrentProcessId() << 16);
    low = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&high));
  }
  char unique[24];
  wsprintfA(unique, ".%08lx%08lx", high, low);
  return std::string(file) + unique + kTempSuffix;
}

// Whether the file is the running user's own: another account's file of
// that name is not velmoran's to delete.
bool OwnFile(const std::string& path) {
  const HANDLE file = CreateFileA(path.c_str(), READ_CONTROL,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool own = OwnerIsUser(file, SE_FILE_OBJECT);
  CloseHandle(file);
  return own;
}

}  // namespace

// A live writer holds its copy for moments only; one untouched for five
// seconds is a killed writer's.
void RemoveStaleTempFiles(const std::string& settings_path) {
  const std::string pattern = settings_path + ".*" + kTempSuffix;
  const std::string folder = FolderOf(settings_path);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const ULONGLONG kFiveSeconds = 5ull * 10000000ull;  // in 100 ns ticks
    const std::string stale = JoinPath(folder, found.cFileName);
    if (Ticks(now) > Ticks(found.ftLastWriteTime) + kFiveSeconds && OwnFile(stale)) {
      DeleteFileA(stale.c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

namespace {

Stamp our_last_write;

// Whether a close request waits: a posted WM_CLOSE or WM_QUIT. Posted
// messages are only looked at, and sent ones are not dispatched, so no
// handler of the window runs inside a write.
bool CloseWaiting() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE | PM_QS_POSTMESSAGE) ||
         PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE | PM_QS_POSTMESSAGE);
}

std::int64_t AgeNs(const FILETIME& written) {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // FILETIME counts 100 ns.
  return (static_cast<std::int64_t>(Ticks(now)) - static_cast<std::int64_t>(Ticks(written))) * 100;
}

// A file written less than a second ago may be in the middle of an
// editor's save; velmoran waits until it is settled (write_timing.h's one
// rule) before it changes it, until the deadline that covers all tries of
// one change, or a close request. Its own writes do not count. False when
// the wait ended unsettled.
bool WaitUntilSettled(const char* file, ULONGLONG deadline, Stamp& stamp) {
  constexpr int kPauseMs = 100;
  for (;;) {
    stamp = StampOf(file);
    if (!stamp.found || Same(stamp, our_last_write) || Settled(AgeNs(stamp.written))) return true;
    if (GetTickCount64() >= deadline || CloseWaiting()) return false;
    Sleep(kPauseMs);
  }
}

// Whether the copy holds what kernel32 was asked to make of original, line
// for line, with key set to value. kernel32 can say it succeeded on a full
// disk with the copy cut short (seen under Wine), so its answer alone cannot
// vouch for the copy.
bool CopyIsWhole(const std::string& copy, const std::string& original, const char* section,
                 const char* key, const char* value) {
  std::string written;
  if (!ReadWholeFile(copy, kLargestSettingsFile, written)) return false;
  return ini::WrittenAsAsked(original, written, section, key, value);
}

// The copy takes the file's own access list, entry for entry: CopyFileA
// gives a new file its folder's inheritable entries, which may let others
// write what only the user could. SetFileSecurityA sets the list as given,
// inheriting nothing.
bool KeepAccessList(const char* file, const std::string& copy) {
  DWORD size = 0;
  GetFileSecurityA(file, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  if (size == 0) return false;
  std::vector<BYTE> descriptor(size);
  return GetFileSecurityA(file, DACL_SECURITY_INFORMATION, descriptor.data(), size, &size) &&
         SetFileSecurityA(copy.c_str(), DACL_SECURITY_INFORMATION, descriptor.data());
}

// A save landed in the old file between the check and the rename, and the
// old file is still there under the held name. Once the save has come to
// rest, the old file takes the name back, if the name still holds what we
// wrote. No close request ends this wait: a save is never dropped for a
// close.
void PutBack(const std::string& held, const char* file, const Stamp& ours) {
  const ULONGLONG give_up = GetTickCount64() + kLongestWaitMs;
  Stamp saved = StampOf(held.c_str());
  while (saved.found && !Settled(AgeNs(saved.written)) && GetTickCount64() < give_up) {
    Sleep(100);
    saved = StampOf(held.c_str());
  }
  if (saved.found && Same(StampOf(file), ours)) {
    MoveFileExA(held.c_str(), file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  }
}

}  // namespace

void (*before_rename_hook)(const char* file) = nullptr;

namespace {

// One try on a copy: made, checked, compared with the file, renamed over
// it. changed: the file was saved meanwhile, and the caller may try again
// on what was saved.
bool WriteOnCopy(const char* section, const char* key, const char* value, const char* file,
                 const Stamp& before, bool& changed) {
  changed = false;
  const std::string copy = TempName(file);
  std::string original;
  bool ok = CopyFileA(file, copy.c_str(), TRUE) != FALSE && KeepAccessList(file, copy) &&
            ReadWholeFile(copy, kLargestSettingsFile, original) &&
            ::WritePrivateProfileStringA(section, key, value, copy.c_str()) != FALSE &&
            CopyIsWhole(copy, original, section, key, value);
  // The file as compared keeps a second name across the rename, a hard
  // link (Windows renames over no file that is open), so a save that lands
  // in it after the comparison is still there to be put back.
  const std::string held = ok ? TempName(file) : std::string();
  const bool holding = ok && CreateHardLinkA(held.c_str(), file, nullptr) != FALSE;
  // A save made meanwhile shows in the stamp, or, within the same second
  // at the same size, only in the content.
  std::string now;
  changed = ok && (!Same(StampOf(file), before) ||
                   !ReadWholeFile(file, kLargestSettingsFile, now) || now != original);
  if (before_rename_hook != nullptr && ok && !changed) before_rename_hook(file);
  ok = ok && !changed &&
       MoveFileExA(copy.c_str(), file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  if (!ok) DeleteFileA(copy.c_str());
  if (ok) our_last_write = StampOf(file);
  std::string after;
  if (ok && holding && (!ReadWholeFile(held, kLargestSettingsFile, after) || after != original)) {
    PutBack(held, file, our_last_write);
    our_last_write = StampOf(file);
    changed = true;
  }
  if (holding) DeleteFileA(held.c_str());
  return ok;
}

}  // namespace

// kernel32 rewrites a profile file where it lies, so a crash or a full disk
// midway tears it. Its writer works on a copy beside the file instead, and
// the whole copy then takes the file's name in one rename; if any step
// fails, the file stays as it was. The copy has the file's attributes
// (CopyFileA keeps them) and its access list (KeepAccessList). ReplaceFileA
// would carry the file's security over too, but it renames in more than one
// step, and a kill between them leaves no settings file at all (seen under
// Wine). The copy is read back and checked before it is used, and the
// original compared before the copy replaces it: a save made meanwhile
// wins, and the change is made again on top of it.
bool SystemWritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                      const char* file) {
  if (section == nullptr || key == nullptr || value == nullptr || file == nullptr) return false;
  const ULONGLONG deadline = GetTickCount64() + kLongestWaitMs;
  for (int attempt = 0; attempt < kWriteTries; ++attempt) {
    Stamp before;
    if (!WaitUntilSettled(file, deadline, before)) return false;
    const DWORD attributes = GetFileAttributesA(file);
    // A first write has nothing to lose.
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
      const bool ok = ::WritePrivateProfileStringA(section, key, value, file) != FALSE;
      if (ok) our_last_write = StampOf(file);
      return ok;
    }
    // A folder is no settings file, and a read-only one is not to be
    // written: kernel32 would refuse it too.
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
      return false;
    }
    bool changed = false;
    const bool ok = WriteOnCopy(section, key, value, file, before, changed);
    if (!changed) return ok;
  }
  return false;
}

}  // namespace platform
