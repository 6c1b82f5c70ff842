// Plays the part of Windows ending the user's session for velmoran's hidden
// window: "cancel" asks and then calls the log-off off, "end" goes through
// with it.
#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND window = FindWindowA("VelmoranHiddenWindow", "Form1");
  if (window == nullptr) return 3;
  if (SendMessageA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == FALSE) return 4;
  const BOOL ending = std::strcmp(argv[1], "end") == 0;
  SendMessageA(window, WM_ENDSESSION, ending, ENDSESSION_LOGOFF);
  return 0;
}
