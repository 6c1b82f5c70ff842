#include "log/log.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

void LogLine(const std::string& message) {
  // Read afresh for every line, so the log can be moved or turned off while
  // the program runs.
  LogLineTo(TrimSpaces(IniReadPath(OwnSectionName(), kLogFileKey)), message);
}

void LogLineTo(const std::string& path, const std::string& message) {
  if (path.empty()) return;
  platform::AppendToFile(
      path, platform::FormatDateTime(platform::Now()) + " " + message + platform::kLineEnd);
}
