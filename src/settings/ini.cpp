#include "settings/ini.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/schema.h"
#include "text/strings.h"

namespace {

// A path is read whole: room for the longest the system allows.
const std::uint32_t kPathRoom = platform::kLongestPath + 1;

std::string InEffect(const std::string& path) { return path.empty() ? IniPath() : path; }

std::string ReadInto(std::uint32_t room, const std::string& section, const std::string& key,
                     const std::string& file) {
  // One room serves every read: the program has one thread, and a fresh
  // room the size of the longest path for each read would cost more than
  // the read itself.
  static std::vector<char> buffer;
  if (buffer.size() < room) buffer.resize(room);
  const std::uint32_t n = platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), "",
                                                             buffer.data(), room, file.c_str());
  // A value holding a NUL byte is what comes before it, for every reader
  // alike: the launch gets a C string, and the log must name what it got.
  return std::string(buffer.data(), std::find(buffer.data(), buffer.data() + n, '\0'));
}

}  // namespace

std::string OwnSectionNameOf(const std::string& executable) {
  std::string name = platform::FileNameOf(executable);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return LowerCase(name);
}

namespace {

// The default settings path and own section name of an executable; worked
// out again only when the executable is another (as it is only in tests).
struct OwnFiles {
  std::string executable;
  std::string own;
  std::string standard;
};

const OwnFiles& OwnFilesOf(const std::string& exe) {
  static OwnFiles files{"\n", "", ""};
  if (files.executable != exe) {
    files.executable = exe;
    files.own = OwnSectionNameOf(exe);
    files.standard = platform::JoinPath(platform::FolderOf(exe), files.own + ".ini");
  }
  return files;
}

}  // namespace

std::string ProgramPath() {
  const std::string exe = platform::ExecutablePath();
  return platform::FolderOf(exe) + platform::kPathSeparator +
         platform::OwnFileName(OwnFilesOf(exe).own, exe);
}

std::string OwnSectionName() { return OwnFilesOf(platform::ExecutablePath()).own; }

std::string DefaultSettingsPathOf(const std::string& executable) {
  return OwnFilesOf(executable).standard;
}

std::string DefaultLogPathOf(const std::string& executable) {
  return platform::FolderOf(executable) + platform::kPathSeparator + OwnFilesOf(executable).own +
         ".log";
}

std::string IniPath() { return IniPathOf(platform::ExecutablePath()); }

std::string PathNamedIn(const std::string& settings_file, const std::string& value) {
  if (value.empty() || !platform::RootOf(value).empty()) return value;
  return platform::JoinPath(platform::FolderOf(settings_file), value);
}

std::string MovedFromOf(const std::string& executable) {
  const platform::ProfileOperation operation;
  const OwnFiles& files = OwnFilesOf(executable);
  if (!platform::OrdinaryFileExists(files.standard)) return "";
  const std::string recorded = ReadInto(kPathRoom, files.own, kOwnProgramKey, files.standard);
  // Only a full path to a program of this name is a place velmoran
  // recorded; anything else says nothing of where the folder was.
  const std::string name = platform::OwnFileName(files.own, executable);
  if (platform::RootOf(recorded).empty() || platform::FileNameOf(recorded) != name) return "";
  const std::string exe = platform::FolderOf(executable) + platform::kPathSeparator + name;
  return recorded == exe ? "" : recorded;
}

std::string IniPathOf(const std::string& executable) {
  const platform::ProfileOperation operation;
  const OwnFiles& files = OwnFilesOf(executable);
  if (!platform::OrdinaryFileExists(files.standard)) return files.standard;
  const std::string redirection = ReadInto(kPathRoom, files.own, kIniFileKey, files.standard);
  if (redirection.empty() || redirection == files.standard) return files.standard;
  // A copy: the names of another executable below replace the ones held.
  const std::string standard = files.standard;
  // The old folder's own settings file stands for the one beside us now.
  const std::string moved_from = MovedFromOf(executable);
  if (!moved_from.empty() && redirection == DefaultSettingsPathOf(moved_from)) return standard;
  return PathNamedIn(standard, redirection);
}

std::string LogPathNamedIn(const std::string& executable, const std::string& settings_file,
                           const std::string& value) {
  if (!value.empty() && !platform::RootOf(value).empty()) {
    const std::string moved_from = MovedFromOf(executable);
    if (!moved_from.empty() && value == DefaultLogPathOf(moved_from)) {
      return DefaultLogPathOf(executable);
    }
  }
  return PathNamedIn(settings_file, value);
}

std::string FollowMovedFolder() {
  const platform::ProfileOperation operation;
  const std::string exe = platform::ExecutablePath();
  const std::string moved_from = MovedFromOf(exe);
  if (moved_from.empty()) return "";
  const std::string own = OwnSectionName();
  const std::string standard = DefaultSettingsPathOf(exe);
  if (ReadInto(kPathRoom, own, kIniFileKey, standard) == DefaultSettingsPathOf(moved_from)) {
    IniWrite(own, kIniFileKey, standard, standard);
  }
  const std::string old_log = DefaultLogPathOf(moved_from);
  std::vector<std::string> files{standard};
  if (IniPath() != standard) files.push_back(IniPath());
  for (const std::string& file : files) {
    if (platform::ProfileFileRefusal(file)) continue;
    if (ReadInto(kPathRoom, own, kLogFileKey, file) == old_log) {
      IniWrite(own, kLogFileKey, DefaultLogPathOf(exe), file);
    }
  }
  // The default file records where velmoran now is, so the move is
  // followed once; start-up writes Program into the file in effect, which
  // may be another.
  if (files.size() > 1) IniWrite(own, kOwnProgramKey, ProgramPath(), standard);
  return platform::FolderOf(moved_from);
}

RefusedFile RefusedSettingsOf(const std::string& executable) {
  const platform::ProfileOperation operation;
  const std::string standard = DefaultSettingsPathOf(executable);
  RefusedFile refused{standard, platform::ProfileFileRefusal(standard)};
  if (refused.why) return refused;
  const std::string target = IniPathOf(executable);
  if (target != standard) refused = {target, platform::ProfileFileRefusal(target)};
  if (!refused.why) refused.path.clear();
  return refused;
}

std::string IniRead(const std::string& section, const std::string& key, const std::string& path) {
  const platform::ProfileOperation operation;
  return ReadInto(kValueRoom, section, key, InEffect(path));
}

std::string IniReadPath(const std::string& section, const std::string& key,
                        const std::string& path) {
  const platform::ProfileOperation operation;
  return ReadInto(kPathRoom, section, key, InEffect(path));
}

void IniWrite(const std::string& section, const std::string& key, const std::string& value,
              const std::string& path) {
  // A line end would end the value early and start a line of its own: a
  // folder named "x\n[1]\nProgram=..." must not become an entry.
  for (const std::string* text : {&section, &key, &value}) {
    if (text->find_first_of("\r\n") != std::string::npos) return;
  }
  const platform::ProfileOperation operation;
  const std::string file = InEffect(path);
  // A value already there is not written again, so an ordinary start leaves
  // the file alone. One character more than the value tells a longer value
  // from it.
  const auto room = static_cast<std::uint32_t>(value.size() + 2);
  if (!value.empty() && ReadInto(room, section, key, file) == value) return;
  platform::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

void IniWriteIfEmpty(const std::string& section, const std::string& key,
                     const std::string& default_value, const std::string& path) {
  const platform::ProfileOperation operation;
  const std::string file = InEffect(path);
  if (IniRead(section, key, file).empty()) IniWrite(section, key, default_value, file);
}

void IniWriteIfMissing(const std::string& section, const std::string& key, const std::string& value,
                       const std::string& path) {
  const platform::ProfileOperation operation;
  const std::string file = InEffect(path);
  if (!IniKeyExists(section, key, file)) IniWrite(section, key, value, file);
}

bool IniKeyExists(const std::string& section, const std::string& key, const std::string& path) {
  const platform::ProfileOperation operation;
  return platform::ProfileNameListed(section.c_str(), key.c_str(), kListRoom,
                                     InEffect(path).c_str());
}

namespace {

// The names in the list read for a null section (section names) or a null
// key (the section's key names), in the list's room.
std::vector<std::string> ReadNames(const char* section, const std::string& path) {
  const platform::ProfileOperation operation;
  std::vector<char> list(kListRoom);
  const std::uint32_t n =
      platform::GetPrivateProfileStringA(section, section != nullptr ? nullptr : "", "",
                                         list.data(), kListRoom, InEffect(path).c_str());
  std::vector<std::string> names;
  for (std::uint32_t at = 0; at < n;) {
    names.emplace_back(list.data() + at);
    at += static_cast<std::uint32_t>(names.back().size()) + 1;
  }
  // A full list ends in a name the room cut short ("677" of "6773"): it is
  // no name of the file's.
  if (n >= kListRoom - 2 && !names.empty()) names.pop_back();
  return names;
}

}  // namespace

std::vector<std::string> IniSectionNames(const std::string& path) {
  return ReadNames(nullptr, path);
}

std::vector<std::string> IniKeyNames(const std::string& section, const std::string& path) {
  return ReadNames(section.c_str(), path);
}

bool IniSectionBeyondList(const std::string& section, const std::string& path) {
  const platform::ProfileOperation operation;
  return !IniSectionExists(section, path) && !IniKeyNames(section, path).empty();
}

bool IniSectionExists(const std::string& section, const std::string& path) {
  const platform::ProfileOperation operation;
  return platform::ProfileNameListed(nullptr, section.c_str(), kListRoom, InEffect(path).c_str());
}
