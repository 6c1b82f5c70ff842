#include "platform/paths.h"
#include "settings/ini.h"

void InitSettings() {
  const std::string own = OwnSectionName();
  const std::string f = IniPath();
  IniWrite(own, "Program", ProgramPath(), f);
  IniWriteIfEmpty(own, "IniFile", f);
  IniWriteIfMissing(own, "LogFile", DefaultLogPathOf(platform::ExecutablePath()));
}
