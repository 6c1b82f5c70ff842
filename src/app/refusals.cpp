#include "app/refusals.h"

#include <string>

#include "log/log.h"
#include "platform/paths.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

namespace {

std::string said;

}  // namespace

void ReportRefusals() {
  const std::string exe = platform::ExecutablePath();
  const std::string standard = DefaultSettingsPathOf(exe);
  const RefusedFile refused = RefusedSettingsOf(exe);
  std::string log = DefaultLogPathOf(exe);
  if (refused.path != standard) {
    const std::string own = OwnSectionName();
    if (IniKeyExists(own, kLogFileKey, standard)) {
      log = TrimSpaces(IniReadPath(own, kLogFileKey, standard));
    }
  }
  const std::string line =
      refused.why ? "Refused " + refused.path + " (" + platform::RefusalText(refused.why) + ")"
                  : "";
  if (line != said && !line.empty()) LogLineTo(log, line);
  said = line;
}

void ResetRefusals() { said.clear(); }
