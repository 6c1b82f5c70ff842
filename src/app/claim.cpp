#include "app/claim.h"

#include <cstdio>

#include "log/log.h"
#include "platform/instance.h"
#include "settings/ini.h"

namespace {

std::string claimed;
std::string skipped;
std::string unclaimed;
std::string passed_over;

}  // namespace

bool ClaimSettings(const std::string& path) {
  if (path == claimed) return true;
  const platform::Claim claim = platform::ClaimSettingsFile(path);
  if (!claim.ours) return false;
  // Running unclaimed is said once per file, in the log as well as on
  // standard error, since velmoran mostly runs where no one reads that.
  if (!claim.unclaimed.empty() && unclaimed != path) {
    std::fprintf(stderr, "velmoran: running without a claim on %s: %s\n", path.c_str(),
                 claim.unclaimed.c_str());
    LogEvent(Event::kUnclaimed, path, claim.unclaimed);
    unclaimed = path;
  }
  if (!claim.passed_over.empty() && passed_over != path) {
    LogEvent(Event::kClaimed, path, claim.passed_over + "; velmoran holds the next name instead");
    passed_over = path;
  }
  if (claim.unclaimed.empty()) claimed = path;
  return true;
}

bool ClaimSettingsInEffect() {
  const std::string path = IniPath();
  if (ClaimSettings(path)) {
    skipped.clear();
    return true;
  }
  if (skipped != path) LogEvent(Event::kBusy, path, "another velmoran runs on it");
  skipped = path;
  return false;
}
