#include "app/refusals.h"

#include <string>

#include "log/log.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/ini.h"

namespace {

// What was last said, as its message; "" for nothing.
std::string said;

struct Line {
  Event event;
  std::string path;
  std::string reason;
};

// An IniFile target that is not there and cannot be made (its folder is
// gone): nothing else would say why no entry starts.
Line MissingLine() {
  const std::string exe = platform::ExecutablePath();
  const std::string target = IniPathOf(exe);
  if (target == DefaultSettingsPathOf(exe) || platform::OrdinaryFileExists(target)) {
    return {Event::kMissing, "", ""};
  }
  const std::string folder = platform::FolderOf(target);
  return {Event::kMissing, target,
          (!folder.empty() && !platform::FolderExists(folder) ? "its folder " + folder +
                                                                    " is not there"
                                                              : std::string("it is not there")) +
              "; no entry runs until it is"};
}

}  // namespace

bool ReportRefusals() {
  const RefusedFile refused = RefusedSettingsOf(platform::ExecutablePath());
  const Line line = refused.why ? Line{Event::kRefused, refused.path,
                                       platform::RefusalText(refused.why)}
                                : MissingLine();
  const std::string message =
      line.path.empty() ? "" : EventMessage(line.event, line.path, line.reason);
  // A refused file is read as empty, so the log is the one the trusted
  // default file names, or else the one beside the executable.
  if (message != said && !message.empty()) LogEvent(line.event, line.path, line.reason);
  said = message;
  return static_cast<bool>(refused.why);
}

void ResetRefusals() { said.clear(); }
