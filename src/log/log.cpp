#include "log/log.h"

#include <cstdio>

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

// The log's path and limit, from one resolution of the settings.
struct LogTarget {
  std::string path;
  std::uint64_t limit;
};

LogTarget TargetOf(const std::string& exe) {
  const platform::ProfileOperation operation;
  const std::string own = OwnSectionNameOf(exe);
  const std::string file = FileNamingTheLog(exe, own);
  const std::string path =
      file.empty() ? DefaultLogPathOf(exe)
                   : LogPathNamedIn(exe, file, TrimSpaces(IniReadPath(own, kLogFileKey, file)));
  return {path, LogLimitBytes(IniRead(own, kLogLimitKey, file.empty() ? IniPathOf(exe) : file))};
}

// Whether the line landed in the log, or else in the log beside the
// executable.
bool Land(const LogTarget& log, const std::string& line) {
  if (platform::AppendToFile(log.path, line, log.limit)) return true;
  // A log that cannot be written (its folder gone, refused, a full disk
  // there) does not silence velmoran: the line goes to the log beside the
  // executable instead, which says once why.
  const std::string fallback = DefaultLogPathOf(platform::ExecutablePath());
  if (fallback == log.path) return false;
  static std::string said;
  if (said != log.path) {
    said = log.path;
    platform::AppendToFile(
        fallback, DatedLine(EventMessage(Event::kUnwritable, log.path, "its lines go here")),
        log.limit);
  }
  return platform::AppendToFile(fallback, line, log.limit);
}

void Write(const LogTarget& log, Event event, const std::string& value,
           const std::string& reason) {
  if (log.path.empty() || shut_down) return;
  shut_down = event == Event::kShutDown;
  const std::string message = EventMessage(event, value, reason);
  if (Land(log, DatedLine(message))) return;
  // No log takes it: why no entry runs is said where someone may see it,
  // beside why the log is not written.
  if (event == Event::kRefused || event == Event::kMissing) {
    std::fprintf(stderr, "velmoran: %s\n", message.c_str());
  }
}

}  // namespace

std::string LogPath() { return LogPathOf(platform::ExecutablePath()); }

std::string LogPathOf(const std::string& exe) { return TargetOf(exe).path; }

std::uint64_t LogLimitOf(const std::string& exe) { return TargetOf(exe).limit; }

void LogEvent(Event event, const std::string& value, const std::string& reason) {
  // Read afresh for every line, so the log can be moved or turned off while
  // the program runs.
  Write(TargetOf(platform::ExecutablePath()), event, value, reason);
}

void ReopenLog() { shut_down = false; }
