#include "platform/profile.h"

#include "platform/paths.h"
#include "platform/refusal.h"
#include "platform/win32/stamp.h"
#include "platform/win32/trust.h"

#include <windows.h>

#include <aclapi.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Whether another account may rename away a folder on the way to the file,
// the file's own folder and each one above it, and put its own in its place.
// here is the file's folder's descriptor, already read; it is freed here.
bool UnsafeWay(const std::string& folder, PSECURITY_DESCRIPTOR here, PSID user) {
  std::string at = folder;
  bool unsafe = false;
  while (!unsafe) {
    const std::string up = FolderOf(at);
    const bool root = up.empty() || up == at;
    PSECURITY_DESCRIPTOR parent = root ? nullptr : DescriptorOf(up);
    unsafe = OthersMayReplace(here, parent, user);
    LocalFree(here);
    here = parent;
    if (root) break;
    at = up;
  }
  if (here != nullptr) LocalFree(here);
  return unsafe;
}

}  // namespace

// kernel32 reads whatever the user may read; whose file it is, velmoran
// judges by the file's and its folder's owners and access lists.
Refusal SystemProfileFileRefusal(const char* file) {
  if (file == nullptr || *file == '\0') return {};
  const PSID user = UserSid();
  const Refusal link = ForeignLinkOnTheWay(file, user);
  if (link) return link;
  const DWORD attributes = GetFileAttributesA(file);
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};  // no file yet
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {RefusalCode::kFolder};
  const Refusal own = DistrustObject(file, user, false);
  if (own) return own;
  const std::string folder = FolderOf(AbsolutePath(file));
  if (folder.empty()) return {};
  // The folder's descriptor is read once, for its own rule and the way's.
  const PSECURITY_DESCRIPTOR holder = DescriptorOf(folder);
  if (holder == nullptr) return {RefusalCode::kUnjudged};
  const Refusal why = DistrustDescriptor(holder, user, true);
  if (why) {
    LocalFree(holder);
    return why;
  }
  return UnsafeWay(folder, holder, user) ? Refusal{RefusalCode::kUnsafeWay} : Refusal{};
}

namespace {

// A refused file is never read: kernel32 reads whatever the user may read.
// The judgement is kept while the file's stamp stays, for a second at most,
// since a change of its access list leaves the stamp alone.
bool Refused(const char* file) {
  static std::string judged;
  static Stamp stamp;
  static ULONGLONG at = 0;
  static bool refused = false;
  const Stamp now = StampOf(file);
  const ULONGLONG tick = GetTickCount64();
  if (file != judged || !Same(now, stamp) || tick - at >= 1000) {
    refused = static_cast<bool>(SystemProfileFileRefusal(file));
    judged = file;
    stamp = now;
    at = tick;
  }
  return refused;
}

}  // namespace

std::uint32_t SystemGetPrivateProfileStringA(const char* section, const char* key,
                                             const char* default_value, char* buffer,
                                             std::uint32_t room, const char* file) {
  if (file != nullptr && Refused(file)) {
    // As kernel32 answers for a file it cannot open: the default, and no
    // names.
    const std::string fallback = key != nullptr && default_value != nullptr ? default_value : "";
    if (room == 0) return 0;
    const std::size_t n = fallback.size() < room - 1 ? fallback.size() : room - 1;
    fallback.copy(buffer, n);
    buffer[n] = '\0';
    if (key == nullptr && room > 1) buffer[1] = '\0';
    return static_cast<std::uint32_t>(n);
  }
  return ::GetPrivateProfileStringA(section, key, default_value, buffer, room, file);
}

bool SystemProfileNameListed(const char* section, const char* name, std::uint32_t room,
                             const char* file) {
  if (name == nullptr || room < 2 || (file != nullptr && Refused(file))) return false;
  std::vector<char> list(room);
  const DWORD n = ::GetPrivateProfileStringA(section, section != nullptr ? nullptr : "", "",
                                             list.data(), room, file);
  // A whole name stands between two NULs, or first, before one. A name cut
  // short at the end of a full list has no NUL after it.
  const std::string_view names(list.data(), n);
  const std::string inner = std::string(1, '\0') + name + '\0';
  return names.find(inner) != std::string_view::npos ||
         names.compare(0, inner.size() - 1, std::string_view(inner).substr(1)) == 0;
}

}  // namespace platform
