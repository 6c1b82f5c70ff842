// velmoran takes no command line: everything it does comes from its
// settings file.
#include <cstdio>

#include "app/claim.h"
#include "app/frm_velmoran.h"
#include "app/start_up.h"
#include "platform/message_loop.h"
#include "platform/profile.h"
#include "settings/ini.h"

int main() {
  platform::PrepareProcess();
  // A second velmoran on the same settings file leaves at once, before it
  // writes anything: the file and the log are the first one's.
  const std::string settings = IniPath();
  if (!ClaimSettings(settings)) {
    std::fprintf(stderr, "velmoran: already running on %s\n", settings.c_str());
    return 0;
  }
  platform::RemoveStaleTempFiles(settings);
  Main();
  platform::RunMessageLoop(Timer1_Timer, Form_QueryUnload);
  return 0;
}
