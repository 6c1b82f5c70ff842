#include "app/refusals.h"

#include <string>

#include "log/log.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/ini.h"

namespace {

std::string said;

// An IniFile target that is not there and cannot be made (its folder is
// gone): nothing else would say why no entry starts.
std::string MissingLine() {
  const std::string exe = platform::ExecutablePath();
  const std::string target = IniPathOf(exe);
  if (target == DefaultSettingsPathOf(exe) || platform::OrdinaryFileExists(target)) return "";
  const std::string folder = platform::FolderOf(target);
  return "Missing " + target + " (" +
         (!folder.empty() && !platform::FolderExists(folder)
              ? "its folder " + folder + " is not there"
              : std::string("it is not there")) +
         "; no entry runs until it is)";
}

}  // namespace

bool ReportRefusals() {
  const RefusedFile refused = RefusedSettingsOf(platform::ExecutablePath());
  const std::string line =
      refused.why ? "Refused " + refused.path + " (" + platform::RefusalText(refused.why) + ")"
                  : MissingLine();
  // A refused file is read as empty, so LogLine takes the log from the
  // trusted default file, or else the one beside the executable.
  if (line != said && !line.empty()) LogLine(line);
  said = line;
  return static_cast<bool>(refused.why);
}

void ResetRefusals() { said.clear(); }
