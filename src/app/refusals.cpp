#include "app/refusals.h"

#include <string>

#include "log/log.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "settings/text.h"

namespace {

std::string said;

}  // namespace

void ReportRefusals() {
  const std::string exe = platform::ExecutablePath();
  const std::string standard = DefaultSettingsPathOf(exe);
  std::string log = DefaultLogPathOf(exe);
  std::string refused = standard;
  std::string why = platform::ProfileFileRefusal(standard);
  if (why.empty()) {
    refused = IniPath();
    if (refused != standard) why = platform::ProfileFileRefusal(refused);
    const std::string own = OwnSectionName();
    if (IniKeyExists(own, kLogFileKey, standard)) {
      log = TrimSpaces(IniReadPath(own, kLogFileKey, standard));
    }
  }
  const std::string line = why.empty() ? "" : "Refused " + refused + " (" + why + ")";
  if (line != said && !line.empty()) LogLineTo(log, line);
  said = line;
}

void ResetRefusals() { said.clear(); }
