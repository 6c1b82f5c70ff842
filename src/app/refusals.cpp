#include "app/refusals.h"

#include <string>

#include "log/log.h"
#include "platform/paths.h"
#include "settings/ini.h"

namespace {

std::string said;

}  // namespace

bool ReportRefusals() {
  const RefusedFile refused = RefusedSettingsOf(platform::ExecutablePath());
  const std::string line =
      refused.why ? "Refused " + refused.path + " (" + platform::RefusalText(refused.why) + ")"
                  : "";
  // A refused file is read as empty, so LogLine takes the log from the
  // trusted default file, or else the one beside the executable.
  if (line != said && !line.empty()) LogLine(line);
  said = line;
  return static_cast<bool>(refused.why);
}

void ResetRefusals() { said.clear(); }
