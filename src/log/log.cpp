#include "log/log.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

std::string LogPath() { return LogPathOf(platform::ExecutablePath()); }

std::string LogPathOf(const std::string& exe) {
  const platform::ProfileOperation operation;
  const std::string own = OwnSectionNameOf(exe);
  // The file in effect names the log. When it cannot be used (refused, or
  // unreadable), the default file's LogFile still can; when neither has
  // one, start-up could not write it (a full disk), and the log is the one
  // it meant to write. A refused file names nothing, and a refused default
  // file leads nowhere.
  const std::string standard = DefaultSettingsPathOf(exe);
  const RefusedFile refused = RefusedSettingsOf(exe);
  if (refused.path == standard) return DefaultLogPathOf(exe);
  for (const std::string& file : {IniPathOf(exe), standard}) {
    if (file == refused.path) continue;
    if (IniKeyExists(own, kLogFileKey, file)) {
      return PathNamedIn(file, TrimSpaces(IniReadPath(own, kLogFileKey, file)));
    }
  }
  return DefaultLogPathOf(exe);
}

void LogLine(const std::string& message) {
  // Read afresh for every line, so the log can be moved or turned off while
  // the program runs.
  LogLineTo(LogPath(), message);
}

void LogLineTo(const std::string& path, const std::string& message) {
  if (path.empty()) return;
  const std::string line =
      platform::FormatDateTime(platform::Now()) + " " + message + platform::kLineEnd;
  if (platform::AppendToFile(path, line)) return;
  // A log that cannot be written (its folder gone, refused, a full disk
  // there) does not silence velmoran: the line goes to the log beside the
  // executable instead, which says once why.
  const std::string fallback = DefaultLogPathOf(platform::ExecutablePath());
  if (fallback == path) return;
  static std::string said;
  if (said != path) {
    said = path;
    platform::AppendToFile(fallback, platform::FormatDateTime(platform::Now()) + " Unwritable " +
                                         path + " (its lines go here)" + platform::kLineEnd);
  }
  platform::AppendToFile(fallback, line);
}
