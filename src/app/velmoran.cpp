// velmoran takes no command line: everything it does comes from its
// settings file.
#include "app/frm_velmoran.h"
#include "app/start_up.h"
#include "platform/instance.h"
#include "platform/profile.h"
#include "platform/message_loop.h"
#include "settings/ini.h"

int main() {
  platform::PrepareProcess();
  // A second velmoran on the same settings file leaves at once, before it
  // writes anything: the file and the log are the first one's.
  const std::string settings = IniPath();
  if (!platform::ClaimSettingsFile(settings)) return 0;
  platform::RemoveStaleTempFiles(settings);
  Main();
  platform::RunMessageLoop(Timer1_Timer, Form_QueryUnload);
  return 0;
}
