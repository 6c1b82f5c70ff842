#include "launcher/launch_entry.h"

#include <map>

#include "launcher/repeats.h"
#include "launcher/started_programs.h"
#include "log/log.h"
#include "log/events.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_loop.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

ProgramParts SplitProgram(const std::string& value) {
  if (!value.empty() && value[0] == '"') {
    const std::size_t close = value.find('"', 1);
    if (close == std::string::npos) return {TrimSpaces(value.substr(1)), ""};
    return {TrimSpaces(value.substr(1, close - 1)), TrimSpaces(value.substr(close + 1))};
  }
  const std::size_t blank = value.find(' ');
  if (blank == std::string::npos) return {value, ""};
  return {value.substr(0, blank), value.substr(blank + 1)};
}

std::string WorkingFolder(const std::string& file) {
  char room[1024];
  const std::uint32_t n = platform::GetShortPathNameA(file.c_str(), room, sizeof room);
  if (n == 0 || n >= sizeof room) return "";
  return platform::FolderOf(std::string(room, n));
}

bool CanLaunch(const std::string& value) {
  return !TrimSpaces(value).empty() && Unstartable(value).empty();
}

std::string Unstartable(const std::string& value) {
  if (TrimSpaces(value).empty()) return "";
  // Read whole up to the longest path: a value that fills the room may
  // have been cut, and would name another file than the one written.
  if (value.size() >= platform::kLongestPath) {
    return "longer than " + std::to_string(platform::kLongestPath - 1) +
           " characters: velmoran reads no more of it";
  }
  const std::string file = SplitProgram(value).file;
  if (platform::OrdinaryFileExists(file)) return "";
  if (platform::FolderExists(file)) return file + " is a folder";
  if (!file.empty() && file[0] == '~') return "no file " + file + ": ~ is not expanded";
  if (platform::RootOf(file).empty()) {
    return "no file " + file + ": a relative name is looked up in the folder velmoran was "
           "started in";
  }
  return "no file " + file;
}

namespace {

// The mistake last said of each entry: said once, and again only when it
// changes or after the entry started.
std::map<std::string, std::string> said_mistakes;
// The entries whose Output was said to be unkept, with the value.
std::map<std::string, std::string> said_unkept;

// The entry's working folder: the one Folder names (from the settings
// file's folder), else the one that holds the file. False when the folder
// named is not there, which is said.
bool FolderFor(const std::string& section, const std::string& value, const std::string& file,
               std::string& folder) {
  folder = TrimSpaces(IniReadPath(section, kFolderKey));
  if (folder.empty()) {
    folder = WorkingFolder(file);
    return true;
  }
  folder = PathNamedIn(IniPath(), folder);
  if (platform::FolderExists(folder)) return true;
  SayProblem(section, Event::kFailed, value, "its Folder " + folder + " is not there");
  return false;
}

// The file the program's output goes to: "" for none, or for a document,
// whose program's output is not ours to keep (said once). The run's header
// line goes first, and a file past its limit is moved aside before it.
// False when the file does not take the header, which is said.
bool OutputFor(const std::string& section, const std::string& value, const std::string& file,
               std::string& output) {
  output = TrimSpaces(IniReadPath(section, kOutputKey));
  if (output.empty()) return true;
  output = PathNamedIn(IniPath(), output);
  if (!platform::IsProgramFile(file)) {
    std::string& said = said_unkept[section];
    if (said != value) {
      LogEvent(Event::kUnkept, output,
               file + " is a document: the program that opens it keeps its own output");
    }
    said = value;
    output.clear();
    return true;
  }
  const std::string header = kOutputHeader + platform::FormatDateTime(platform::Now()) + " " +
                             EventMessage(Event::kStarted, value) + platform::kLineEnd;
  if (platform::AppendToFile(output, header, kOutputLimit)) return true;
  SayProblem(section, Event::kFailed, value, "its Output " + output + " cannot be written");
  return false;
}

}  // namespace

void ForgetMistakes() {
  said_mistakes.clear();
  said_unkept.clear();
}

void LaunchEntry(const std::string& section, const std::string& value) {
  if (TrimSpaces(value).empty()) return;
  // A missing file is skipped, as ever; it is said once, since nothing
  // else would tell why the entry never starts.
  if (const std::string mistake = Unstartable(value); !mistake.empty()) {
    std::string& said = said_mistakes[section];
    if (said != mistake) {
      LogEvent(Event::kUnstartable, value, mistake + "; velmoran-check says more");
    }
    said = mistake;
    return;
  }
  const ProgramParts parts = SplitProgram(value);
  // A copy of velmoran started by velmoran would start the same entries,
  // and so on, once a minute each.
  if (platform::SameFile(parts.file, platform::ExecutablePath())) {
    SayProblem(section, Event::kFailed, value, "velmoran does not start itself");
    return;
  }
  // Read only for an entry that is due, so the walk costs what it did.
  if (IfRunningSkips(IniRead(section, kIfRunningKey))) {
    if (const platform::LocalTime* since = StillRunningSince(section)) {
      SayProblem(section, Event::kSkipped, value,
                 "still running since " + SinceText(*since, platform::Now()));
      return;
    }
  }
  // Folder and Output are read only now, for an entry that is due.
  std::string folder;
  std::string output;
  if (!FolderFor(section, value, parts.file, folder) ||
      !OutputFor(section, value, parts.file, output)) {
    return;
  }
  const char* arguments = parts.arguments.empty() ? nullptr : parts.arguments.c_str();
  const platform::LaunchResult result =
      output.empty() ? platform::ShellExecuteA(platform::OwnerWindow(), "Open", parts.file.c_str(),
                                               arguments, folder.c_str(), platform::SW_MINIMIZE)
                     : platform::StartWithOutput(parts.file.c_str(), arguments, folder.c_str(),
                                                 output.c_str());
  // The log says "Started" only of what the platform did start, and names
  // the value that was launched, not what the file may say a moment later.
  if (result.started) {
    EndRepeats(section);
    said_mistakes.erase(section);
    LogEvent(Event::kStarted, value);
    FollowStart(section, value, result,
                {TimeoutMinutes(IniRead(section, kTimeoutKey)), output});
  } else {
    SayProblem(section, Event::kFailed, value, result.why);
  }
}
