#include "platform/files.h"

#include <windows.h>

#include <aclapi.h>

#include <cstring>
#include <vector>

#include "platform/paths.h"
#include "platform/win32/trust.h"

namespace platform {

const char kLineEnd[] = "\r\n";

bool OrdinaryFileExists(const std::string& name) {
  if (name.empty()) return false;
  const DWORD kNotOrdinary = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                             FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  WIN32_FIND_DATAA found;
  // A drive that is not ready or a name that is no path simply finds nothing.
  HANDLE search = FindFirstFileA(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ordinary = false;
  do {
    ordinary = (found.dwFileAttributes & kNotOrdinary) == 0;
  } while (!ordinary && FindNextFileA(search, &found));
  FindClose(search);
  return ordinary;
}

bool FolderExists(const std::string& name) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string FileVersion(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return "";
  char text[96];
  wsprintfA(text, "%lu:%lu:%lu.%lu:%lu.%lu", data.nFileSizeHigh, data.nFileSizeLow,
            data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime,
            data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
  return text;
}

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::string* names[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    HANDLE file =
        CreateFileA(names[i]->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const BOOL ok = GetFileInformationByHandle(file, &info[i]);
    CloseHandle(file);
    if (!ok) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

namespace {

// The file opened for reading, shared with every other opener, writers and
// renamers included.
HANDLE OpenToRead(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool ReadFileHead(const std::string& path, std::size_t count, std::string& bytes) {
  HANDLE file = OpenToRead(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.assign(count, '\0');
  DWORD got = 0;
  const bool ok = ReadFile(file, &bytes[0], static_cast<DWORD>(count), &got, nullptr) != FALSE;
  CloseHandle(file);
  bytes.resize(ok ? got : 0);
  return ok;
}

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
  HANDLE file = OpenToRead(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  char chunk[65536];
  DWORD n = 0;
  bool ok = true;
  while ((ok = ReadFile(file, chunk, sizeof chunk, &n, nullptr) != FALSE) && n > 0) {
    if (bytes.size() + n > limit) {
      ok = false;
      break;
    }
    bytes.append(chunk, n);
  }
  CloseHandle(file);
  return ok;
}

bool ReadFileTail(const std::string& path, std::size_t limit, std::string& bytes,
                  std::uint64_t& size) {
  HANDLE file = OpenToRead(path);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER whole{};
  bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &whole);
  if (ok) {
    size = static_cast<std::uint64_t>(whole.QuadPart);
    LARGE_INTEGER from{};
    from.QuadPart = static_cast<LONGLONG>(size > limit ? size - limit : 0);
    ok = SetFilePointerEx(file, from, nullptr, FILE_BEGIN) != FALSE;
    char chunk[65536];
    DWORD n = 0;
    while (ok && (ok = ReadFile(file, chunk, sizeof chunk, &n, nullptr) != FALSE) && n > 0) {
      bytes.append(chunk, n);
      if (bytes.size() >= limit) break;
    }
  }
  CloseHandle(file);
  return ok;
}

namespace {

// Whether the open log may be written: a file of the user's (or a trusted
// account's), with one name, and no link or junction itself. What cannot be
// read of it counts against it. Judged on the handle that writes, so the
// file judged is the file written.
bool LogMayBeWritten(HANDLE file, PSID user) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
      info.nNumberOfLinks > 1) {
    return false;
  }
  return OwnerTrusted(file, SE_FILE_OBJECT, user);
}

// Whether the handle reached the very file the path names, with no link on
// the way: the file the system says it opened must be the one named (short
// names and letter case aside). A link velmoran cannot judge (under Wine a
// Unix symbolic link looks like a plain file) shows only there. Where the
// system cannot say, the way is judged again now that the file is open.
bool ReachedByJudgedWay(HANDLE file, const std::string& path, PSID user) {
  char reached[1024];
  char full[1024];
  char named[1024];
  const DWORD got = GetFinalPathNameByHandleA(file, reached, sizeof reached, 0);
  const DWORD whole = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (got == 0 || got >= sizeof reached || whole == 0 || whole >= sizeof full) {
    return !ForeignLinkOnTheWay(path, user);
  }
  const DWORD longer = GetLongPathNameA(full, named, sizeof named);
  const char* name = longer > 0 && longer < sizeof named ? named : full;
  const char* bare = std::strncmp(reached, "\\\\?\\", 4) == 0 ? reached + 4 : reached;
  return lstrcmpiA(bare, name) == 0;
}

}  // namespace

// The log open for appending, as itself: no link or junction of another
// account's on the way, and none at the end, and a file the user may
// trust; null when it is none of these.
HANDLE OpenForAppend(const std::string& path, PSID user) {
  if (ForeignLinkOnTheWay(path, user)) return nullptr;
  // The log's own folder is judged as a settings file's is: whoever may
  // add or delete files there may put another file in the log's place.
  char full[1024];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full ||
      DistrustObject(FolderOf(std::string(full, n)), user, true)) {
    return nullptr;
  }
  // Append-only access puts each write at the end, whole, even when two
  // programs share the log.
  HANDLE file =
      CreateFileA(path.c_str(), FILE_APPEND_DATA | READ_CONTROL,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  if (!LogMayBeWritten(file, user) || !ReachedByJudgedWay(file, path, user)) {
    CloseHandle(file);
    return nullptr;
  }
  return file;
}

std::string LogRefusal(const std::string& path) {
  const PSID user = UserSid();
  if (ForeignLinkOnTheWay(path, user)) return RefusalText({RefusalCode::kForeignLink});
  HANDLE file = CreateFileA(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A log not made yet is made by its first line, in a folder that is there.
    return FolderExists(FolderOf(path)) ? "" : "its folder is not there";
  }
  const bool may = LogMayBeWritten(file, user) && ReachedByJudgedWay(file, path, user);
  CloseHandle(file);
  return may ? "" : "another account owns it, its link or its way";
}

bool ReadLogTail(const std::string& path, std::size_t limit, std::string& bytes,
                 std::uint64_t& size) {
  return LogRefusal(path).empty() && ReadFileTail(path, limit, bytes, size);
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::uint64_t limit) {
  const PSID user = UserSid();
  HANDLE file = OpenForAppend(path, user);
  if (file == nullptr) return false;
  LARGE_INTEGER before{};
  BOOL sized = GetFileSizeEx(file, &before);
  if (sized && limit > 0 && before.QuadPart > 0 &&
      static_cast<std::uint64_t>(before.QuadPart) + bytes.size() > limit) {
    CloseHandle(file);
    MoveFileExA(path.c_str(), (path + kAsideSuffix).c_str(), MOVEFILE_REPLACE_EXISTING);
    file = OpenForAppend(path, user);
    if (file == nullptr) return false;
    sized = GetFileSizeEx(file, &before);
  }
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // Half a line would glue the next one onto it: a nearly full disk loses
  // the line instead. The cut goes through the file already open, not
  // through its name, which may lead elsewhere by now.
  if (written != 0 && written < bytes.size() && sized) {
    HANDLE again =
        ReOpenFile(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (again != INVALID_HANDLE_VALUE) {
      if (SetFilePointerEx(again, before, nullptr, FILE_BEGIN)) SetEndOfFile(again);
      CloseHandle(again);
    }
  }
  CloseHandle(file);
  return written == bytes.size();
}

}  // namespace platform
