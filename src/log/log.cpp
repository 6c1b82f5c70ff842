#include "log/log.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

namespace {

bool shut_down = false;

// The settings file that names the log, or "" when none does. The file in
// effect names it. When it cannot be used (refused, or unreadable), the
// default file's LogFile still can; when neither has one, start-up could
// not write it (a full disk), and the log is the one it meant to write. A
// refused file names nothing, and a refused default file leads nowhere.
std::string FileNamingTheLog(const std::string& exe, const std::string& own) {
  const std::string standard = DefaultSettingsPathOf(exe);
  const RefusedFile refused = RefusedSettingsOf(exe);
  if (refused.path == standard) return "";
  for (const std::string& file : {IniPathOf(exe), standard}) {
    if (file == refused.path) continue;
    if (IniKeyExists(own, kLogFileKey, file)) return file;
  }
  return "";
}

std::string DatedLine(const std::string& message) {
  return platform::FormatDateTime(platform::Now()) + " " + message + platform::kLineEnd;
}

}  // namespace

std::string LogPath() { return LogPathOf(platform::ExecutablePath()); }

std::string LogPathOf(const std::string& exe) {
  const platform::ProfileOperation operation;
  const std::string own = OwnSectionNameOf(exe);
  const std::string file = FileNamingTheLog(exe, own);
  if (file.empty()) return DefaultLogPathOf(exe);
  return LogPathNamedIn(exe, file, TrimSpaces(IniReadPath(own, kLogFileKey, file)));
}

std::uint64_t LogLimitOf(const std::string& exe) {
  const platform::ProfileOperation operation;
  const std::string own = OwnSectionNameOf(exe);
  std::string file = FileNamingTheLog(exe, own);
  if (file.empty()) file = IniPathOf(exe);
  return LogLimitBytes(IniRead(own, kLogLimitKey, file));
}

void LogEvent(Event event, const std::string& value, const std::string& reason) {
  // Read afresh for every line, so the log can be moved or turned off while
  // the program runs.
  LogEventTo(LogPath(), event, value, reason);
}

void LogEventTo(const std::string& path, Event event, const std::string& value,
                const std::string& reason) {
  if (path.empty() || shut_down) return;
  shut_down = event == Event::kShutDown;
  const std::string line = DatedLine(EventMessage(event, value, reason));
  const std::uint64_t limit = LogLimitOf(platform::ExecutablePath());
  if (platform::AppendToFile(path, line, limit)) return;
  // A log that cannot be written (its folder gone, refused, a full disk
  // there) does not silence velmoran: the line goes to the log beside the
  // executable instead, which says once why.
  const std::string fallback = DefaultLogPathOf(platform::ExecutablePath());
  if (fallback == path) return;
  static std::string said;
  if (said != path) {
    said = path;
    platform::AppendToFile(fallback,
                           DatedLine(EventMessage(Event::kUnwritable, path, "its lines go here")),
                           limit);
  }
  platform::AppendToFile(fallback, line, limit);
}

void ReopenLog() { shut_down = false; }
