#include "settings/ini.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "settings/text.h"

namespace {

constexpr std::uint32_t kValueRoom = 255;
constexpr std::uint32_t kListRoom = 32767;

std::string InEffect(const std::string& path) { return path.empty() ? IniPath() : path; }

// The own section name of an executable at that path.
std::string SectionNameOf(const std::string& executable) {
  std::string name = platform::FileNameOf(executable);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return LowerCase(name);
}

// Whether the NUL-separated list holds name as a whole entry, letter case
// counting. A name cut short at the end of a full list is not found.
bool ListHolds(std::string_view list, const std::string& name) {
  std::string inner;
  inner.reserve(name.size() + 2);
  inner.append(1, '\0').append(name).append(1, '\0');
  if (list.find(inner) != std::string_view::npos) return true;
  return list.compare(0, name.size() + 1, std::string_view(inner).substr(1)) == 0;
}

bool ListedIn(const char* section, const std::string& name, const std::string& path) {
  std::vector<char> room(kListRoom);
  const std::uint32_t n = platform::GetPrivateProfileStringA(section, section ? nullptr : "", "",
                                                             room.data(), kListRoom, path.c_str());
  return ListHolds(std::string_view(room.data(), n), name);
}

}  // namespace

std::string OwnSectionName() { return SectionNameOf(platform::ExecutablePath()); }

std::string ProgramFolder() { return platform::FolderOf(platform::ExecutablePath()); }

std::string ProgramPath() {
  const std::string exe = platform::ExecutablePath();
  return platform::FolderOf(exe) + platform::kPathSeparator +
         platform::OwnFileName(SectionNameOf(exe), exe);
}

std::string IniPath() {
  // Every operation on the settings file in effect comes through here, so
  // the executable's path is asked for once.
  const std::string exe = platform::ExecutablePath();
  std::string folder = platform::FolderOf(exe);
  if (folder.empty() || folder.back() != platform::kPathSeparator)
    folder += platform::kPathSeparator;
  const std::string own = SectionNameOf(exe);
  const std::string standard = folder + own + ".ini";
  if (!platform::OrdinaryFileExists(standard)) return standard;
  char room[kValueRoom];
  const std::uint32_t n = platform::GetPrivateProfileStringA(own.c_str(), "IniFile", "", room,
                                                             kValueRoom, standard.c_str());
  return n >= 1 ? std::string(room, n) : standard;
}

std::string IniRead(const std::string& section, const std::string& key, const std::string& path) {
  const std::string file = InEffect(path);
  char room[kValueRoom];
  const std::uint32_t n = platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", room,
                                                             kValueRoom, file.c_str());
  return n >= 1 ? std::string(room, n) : std::string();
}

void IniWrite(const std::string& section, const std::string& key, const std::string& value,
              const std::string& path) {
  const std::string file = InEffect(path);
  platform::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

void IniWriteIfEmpty(const std::string& section, const std::string& key,
                     const std::string& default_value, const std::string& path) {
  const std::string file = InEffect(path);
  if (IniRead(section, key, file).empty()) IniWrite(section, key, default_value, file);
}

void IniWriteIfMissing(const std::string& section, const std::string& key, const std::string& value,
                       const std::string& path) {
  const std::string file = InEffect(path);
  if (!IniKeyExists(section, key, file)) IniWrite(section, key, value, file);
}

bool IniKeyExists(const std::string& section, const std::string& key, const std::string& path) {
  return ListedIn(section.c_str(), key, InEffect(path));
}

bool IniSectionExists(const std::string& section, const std::string& path) {
  return ListedIn(nullptr, section, InEffect(path));
}
