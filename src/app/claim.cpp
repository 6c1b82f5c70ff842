#include "app/claim.h"

#include "log/log.h"
#include "platform/instance.h"
#include "settings/ini.h"

namespace {

std::string claimed;
std::string skipped;

}  // namespace

bool ClaimSettings(const std::string& path) {
  if (path == claimed) return true;
  if (!platform::ClaimSettingsFile(path)) return false;
  claimed = path;
  return true;
}

bool ClaimSettingsInEffect() {
  const std::string path = IniPath();
  if (ClaimSettings(path)) {
    skipped.clear();
    return true;
  }
  if (skipped != path) LogLine("Skipped " + path + " (another velmoran runs on it)");
  skipped = path;
  return false;
}
