// frmVelmoran: a real top-level window, never shown, whose timer and close
// messages reach the program through the ordinary message loop, one at a
// time.
#include "platform/message_loop.h"

// windows.h comes first: the other headers build on it.
#include <windows.h>

#include <objbase.h>

#include "platform/win32/window.h"

namespace platform {
namespace {

}  // namespace

const char kHiddenWindowClass[] = "VelmoranHiddenWindow";
const char kClaimProperty[] = "VelmoranClaim";

namespace {

const char* const kClassName = kHiddenWindowClass;
const UINT_PTR kTimer1 = 1;
// A one-shot timer, armed again at each of its ticks, for the start of the
// next minute of the wall clock.
const UINT_PTR kMinuteTimer = 2;
// A one-shot timer for an early tick (WakeWithin).
const UINT_PTR kWakeTimer = 3;

HWND window = nullptr;
bool closing = false;
void (*on_tick)() = nullptr;
void (*on_query_unload)() = nullptr;

// Milliseconds until just past the next minute of the wall clock (UTC
// minutes are every zone's minutes).
UINT MsToNextMinute() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG ms =
      ((static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000;
  return static_cast<UINT>(60000 - ms % 60000 + kPastTheMinuteMs);
}

// However many close requests arrive, the program says goodbye once.
void Close(HWND hwnd) {
  if (closing) return;
  closing = true;
  KillTimer(hwnd, kTimer1);
  KillTimer(hwnd, kMinuteTimer);
  KillTimer(hwnd, kWakeTimer);
  if (on_query_unload != nullptr) on_query_unload();
  DestroyWindow(hwnd);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == kMinuteTimer && !closing) SetTimer(hwnd, kMinuteTimer, MsToNextMinute(), nullptr);
      if (wparam == kWakeTimer) KillTimer(hwnd, kWakeTimer);
      if (!closing && on_tick != nullptr) {
        on_tick();
      }
      return 0;
    case WM_CLOSE:
      Close(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // Only a session that really ends closes us; a cancelled log-off
      // leaves the program running.
      if (wparam) Close(hwnd);
      return 0;
    case WM_DESTROY:
      window = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

void CreateHiddenWindow() {
  if (window != nullptr || closing) return;
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  // "Form1" is the caption Visual Basic gave the form (see app/frm_velmoran.h).
  window =
      CreateWindowExA(0, kClassName, "Form1", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

void PrepareProcess() {
  // A background program must never stop on an "insert a disk" box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The shell may hand a document to a COM handler.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // The window exists from the first moment, so a close request during
  // start-up waits in its queue until the loop runs, instead of finding
  // nothing to close.
  CreateHiddenWindow();
}

std::uint32_t armed_ms = 0;

void SetTimer1Interval(std::uint32_t milliseconds) {
  CreateHiddenWindow();
  if (window != nullptr) {
    SetTimer(window, kTimer1, milliseconds, nullptr);
    SetTimer(window, kMinuteTimer, MsToNextMinute(), nullptr);
  }
  armed_ms = milliseconds;
}

std::uint32_t Timer1Interval() { return armed_ms; }

void WakeWithin(std::uint32_t milliseconds) {
  if (window != nullptr && !closing) SetTimer(window, kWakeTimer, milliseconds, nullptr);
}

void* OwnerWindow() { return window; }

void RunMessageLoop(void (*tick)(), void (*query_unload)()) {
  on_tick = tick;
  on_query_unload = query_unload;
  CreateHiddenWindow();
  MSG msg;
  while (window != nullptr && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace platform
