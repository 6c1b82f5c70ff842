/*
 * Fills in the own section in effect: Program whenever it differs, IniFile when empty, LogFile
 * when absent.
 */
#include "platform/paths.h"
#include "settings/ini.h"
#include "settings/schema.h"

void InitSettings() {
  const std::string own = OwnSectionName();
  const std::string f = IniPath();
  IniWrite(own, kOwnProgramKey, ProgramPath(), f);
  IniWriteIfEmpty(own, kIniFileKey, f);
  IniWriteIfMissing(own, kLogFileKey, DefaultLogPathOf(platform::ExecutablePath()));
}
