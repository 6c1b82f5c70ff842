// velmoran takes no work from its command line: everything it does comes
// from its settings file.
#include <cstdio>

#include "app/claim.h"
#include "app/command_line.h"
#include "app/frm_velmoran.h"
#include "app/start_up.h"
#include "log/log.h"
#include "platform/console.h"
#include "platform/message_loop.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/ini.h"

int main(int argc, char** argv) {
  const int answered = AnswerCommandLine(argc, argv);
  if (answered >= 0) return answered;
  platform::PrepareProcess();
  // A second velmoran on the same settings file leaves at once, before it
  // writes anything: the file and the log are the first one's. The file is
  // judged first: the claim is named after where its path leads, which a
  // refused file's links may send anywhere, and a refused file is said
  // refused whether or not another velmoran runs (it is claimed once it
  // may be used, at a tick).
  const std::string settings = IniPath();
  const bool refused = static_cast<bool>(RefusedSettingsOf(platform::ExecutablePath()).why);
  if (!refused && !ClaimSettings(settings)) {
    std::fprintf(stderr, "velmoran: already running on %s\n", settings.c_str());
    // Also where a velmoran started in the background is heard of.
    LogEvent(Event::kBusy, settings, "already running: this start leaves");
    return 0;
  }
  platform::RemoveStaleTempFiles(settings);
  Main();
  // Someone started it by hand and is watching: say what it runs on.
  if (platform::ErrorIsTerminal()) {
    const std::string log = LogPath();
    std::fprintf(stderr, "velmoran: running on %s, logging to %s; Ctrl-C stops it\n",
                 IniPath().c_str(), log.empty() ? "nowhere (LogFile is blank)" : log.c_str());
  }
  platform::RunMessageLoop(Timer1_Timer, Form_QueryUnload);
  return 0;
}
