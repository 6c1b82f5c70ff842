// The claim is a named mutex in the global namespace, so one velmoran runs
// per user and file across sessions (a remote desktop, a scheduled task),
// named after the settings path in any letter case (as Windows names files); Windows frees
// it when the process ends, however it ends. Another account with a process
// in the same session could create that name first: a mutex of that name
// counts as held by this user's velmoran only when its owner is this user,
// and past a name another account holds, the claim takes the next one in a
// short fixed row, which all of the user's velmorans walk in the same order.
// The mutex is made with an access list for the user and SYSTEM alone. The
// claim is owning the mutex, not the name's being there: velmoran-check may
// hold a handle to look at it, and a velmoran that starts then still takes
// a mutex nobody owns.
#include "platform/instance.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_loop.h"
#include "platform/win32/trust.h"
#include "platform/win32/window.h"
#include "text/ascii.h"

namespace platform {
namespace {

HANDLE held = nullptr;
std::string held_name;
// The claim's state file, beside the settings file, and what it held when
// the claim was taken.
std::string state_path;
std::string taken_state;

// The user's own, with full access for the user and SYSTEM alone.
PSECURITY_DESCRIPTOR UserOnly(PSID user) {
  char* text = nullptr;
  if (user == nullptr || !ConvertSidToStringSidA(user, &text)) return nullptr;
  // The user owns it, as no other account can make it do.
  const std::string sddl = std::string("O:") + text + "D:P(A;;GA;;;" + text + ")(A;;GA;;;SY)";
  LocalFree(text);
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                       nullptr);
  return descriptor;
}

// The first name of the settings file's row.
std::string BaseName(const std::string& settings_path) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(settings_path.c_str(), sizeof full, full, nullptr);
  std::string path = n > 0 && n < sizeof full ? std::string(full, n) : settings_path;
  const std::uint64_t h =
      ascii::Fnv1a(path, [](char c) { return c == '/' ? '\\' : ascii::ToUpper(c); });
  char base[64];
  wsprintfA(base, "Global\\velmoran-%08lx%08lx", static_cast<unsigned long>(h >> 32),
            static_cast<unsigned long>(h & 0xFFFFFFFFu));
  return base;
}

std::string NameInRow(const std::string& base, int k) {
  return k == 0 ? base : base + "-" + std::to_string(k);
}

// Takes a mutex someone else made: true when nobody owned it (or its owner
// ended without letting go), and it is now ours.
bool TakeOwnership(HANDLE mutex) {
  const DWORD waited = WaitForSingleObject(mutex, 0);
  return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

// Whether some thread owns the mutex, asked without a wait, which would
// take it. ntdll's query; without it, a mutex that is there counts as owned.
bool Owned(HANDLE mutex) {
  struct MutantBasic {
    LONG current_count;  // 1 when nobody owns it
    BOOLEAN owned_by_caller;
    BOOLEAN abandoned;
  } info{};
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  const auto query =
      ntdll != nullptr
          ? reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryMutant")))
          : nullptr;
  if (query == nullptr || query(mutex, 0, &info, sizeof info, nullptr) < 0) return true;
  return info.current_count <= 0 && !info.abandoned;
}

// The mark the holder of the claim name puts on its hidden window.
HANDLE MarkOf(const std::string& name) {
  return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(ascii::Fnv1a(name) | 1));
}

struct Search {
  HANDLE mark;
  DWORD pid;
};

BOOL CALLBACK FindMarked(HWND hwnd, LPARAM lparam) {
  Search& search = *reinterpret_cast<Search*>(lparam);
  char cls[64] = "";
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpA(cls, kHiddenWindowClass) != 0 || GetPropA(hwnd, kClaimProperty) != search.mark) {
    return TRUE;
  }
  GetWindowThreadProcessId(hwnd, &search.pid);
  return FALSE;
}

// The process whose hidden window bears the mark of the name; unknown when
// none is seen (another session's desktop, say).
long HolderOf(const std::string& name) {
  Search search{MarkOf(name), 0};
  EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&search));
  return search.pid != 0 ? static_cast<long>(search.pid) : kHolderUnknown;
}

// ".velmoran-<hash>.state" beside the settings file.
std::string StatePathOf(const std::string& settings_path, const std::string& base) {
  char full[MAX_PATH * 4];
  char* name = nullptr;
  const DWORD n = GetFullPathNameA(settings_path.c_str(), sizeof full, full, &name);
  if (n == 0 || n >= sizeof full || name == nullptr) return "";
  return std::string(full, name) + "." + base.substr(base.find('\\') + 1) + ".state";
}

// The state file's text, if it is the user's own.
std::string ReadState(const std::string& path) {
  if (path.empty()) return "";
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string text;
  if (OwnerIsUser(file, SE_FILE_OBJECT)) {
    char room[4096];
    DWORD got = 0;
    while (text.size() < (1u << 20) && ReadFile(file, room, sizeof room, &got, nullptr) && got > 0) {
      text.append(room, got);
    }
  }
  CloseHandle(file);
  return text;
}

}  // namespace

std::string ReadClaimState() { return taken_state; }

void WriteClaimState(const std::string& text) {
  if (held == nullptr || state_path.empty()) return;
  const PSECURITY_DESCRIPTOR descriptor = UserOnly(UserSid());
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const HANDLE file = CreateFileA(state_path.c_str(), GENERIC_WRITE, 0,
                                  descriptor != nullptr ? &attributes : nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (descriptor != nullptr) LocalFree(descriptor);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

long ClaimHolder(const std::string& settings_path) {
  const std::string base = BaseName(settings_path);
  // The row as ClaimSettingsFile walks it: the first name that is free or
  // the user's own is where this user's velmoran is. Its own means owned by
  // the user's very SID, not by the Administrators or SYSTEM, which another
  // principal's process may be.
  for (int k = 0; k < 64; ++k) {
    const HANDLE mutex = OpenMutexA(0x0001 /* MUTANT_QUERY_STATE */ | READ_CONTROL, FALSE,
                                    NameInRow(base, k).c_str());
    if (mutex == nullptr) {
      // Another account's, or another kind of object: passed over as the
      // claim passes it over.
      if (GetLastError() == ERROR_ACCESS_DENIED || GetLastError() == ERROR_INVALID_HANDLE) continue;
      return 0;
    }
    const bool ours = OwnerIsUser(mutex, SE_KERNEL_OBJECT);
    const bool held = ours && Owned(mutex);
    CloseHandle(mutex);
    if (ours) return held ? HolderOf(NameInRow(base, k)) : 0;
  }
  return 0;
}

Claim ClaimSettingsFile(const std::string& settings_path) {
  const std::string base = BaseName(settings_path);
  const PSECURITY_DESCRIPTOR descriptor = UserOnly(UserSid());
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  Claim claim{true, "other accounts hold every claim name", ""};
  for (int k = 0; k < 64; ++k) {
    const std::string name = NameInRow(base, k);
    if (name == held_name) {
      claim.unclaimed.clear();
      break;
    }
    HANDLE mutex = CreateMutexA(descriptor != nullptr ? &attributes : nullptr, TRUE, name.c_str());
    // A name another account made and closed to us.
    if (mutex == nullptr && GetLastError() == ERROR_ACCESS_DENIED) continue;
    // A name another object (an event, a section) holds: it can be no
    // velmoran's claim, and must not keep one from being had.
    if (mutex == nullptr && GetLastError() == ERROR_INVALID_HANDLE) {
      if (claim.passed_over.empty()) claim.passed_over = name + " is held by another kind of object";
      continue;
    }
    if (mutex == nullptr) {
      claim.unclaimed = "no mutex";
      break;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
      const bool ours = OwnerIsUser(mutex, SE_KERNEL_OBJECT);
      if (!ours) {
        if (claim.passed_over.empty()) claim.passed_over = name + " is held by another account";
        CloseHandle(mutex);
        continue;
      }
      if (!TakeOwnership(mutex)) {
        CloseHandle(mutex);
        claim.ours = false;
        claim.unclaimed.clear();
        break;
      }
    }
    // A claim that moves lets go of the old file's at once: a handle
    // velmoran-check holds keeps the mutex there, owned, until it does.
    if (held != nullptr) {
      ReleaseMutex(held);
      CloseHandle(held);
    }
    held = mutex;
    held_name = name;
    state_path = StatePathOf(settings_path, base);
    taken_state = ReadState(state_path);
    if (HWND window = static_cast<HWND>(OwnerWindow())) SetPropA(window, kClaimProperty, MarkOf(name));
    claim.unclaimed.clear();
    break;
  }
  if (descriptor != nullptr) LocalFree(descriptor);
  return claim;
}

}  // namespace platform
