// The settings file: which file is in effect, and the small operations on
// it. An empty path always means the settings file in effect, worked out
// afresh for that call.
#pragma once

#include <string>
#include <vector>

#include "platform/refusal.h"

// The running executable's file name without extension, in lower case.
std::string OwnSectionName();

// This program's own path as it records it under "Program".
std::string ProgramPath();

std::string IniPath();

// The same for another velmoran than the running one, named by its
// executable's path: velmoran-check reads the settings of the velmoran it
// looks at.
std::string OwnSectionNameOf(const std::string& executable);
std::string DefaultSettingsPathOf(const std::string& executable);
// The log the first start records under "LogFile": folder and name joined
// without looking, as "Program" is.
std::string DefaultLogPathOf(const std::string& executable);
std::string IniPathOf(const std::string& executable);

// A path a settings file names (IniFile, LogFile), as velmoran uses it: a
// relative one is taken from that file's own folder, not from whatever
// folder velmoran was started in. Blank stays blank.
std::string PathNamedIn(const std::string& settings_file, const std::string& value);

// A folder moved or copied since velmoran last started there: the path the
// default settings file records as Program, when that names another
// velmoran than the one at executable; "" otherwise. An IniFile or LogFile
// that is exactly what velmoran wrote at that old place (its default
// settings file, its log) is velmoran's own default, so it means the file
// at the new place; any other value is the user's, and stands as written.
std::string MovedFromOf(const std::string& executable);

// The log path a LogFile value in settings_file names for the velmoran at
// executable: the move rule above, then PathNamedIn.
std::string LogPathNamedIn(const std::string& executable, const std::string& settings_file,
                           const std::string& value);

// Rewrites what the move rule reads otherwise (IniFile and LogFile naming
// the old folder's defaults) for the new place, so the file says what is
// in effect. Returns the old folder, or "" when nothing moved.
std::string FollowMovedFolder();

// The settings file velmoran refuses, and why: the default file first, since
// a refused one is not followed, then the file its IniFile names. No path and
// no refusal when both may be used.
struct RefusedFile {
  std::string path;
  platform::Refusal why;
};
RefusedFile RefusedSettingsOf(const std::string& executable);

// The names of the sections, and of a section's keys, in file order, as the
// list rooms give them (duplicates included).
std::vector<std::string> IniSectionNames(const std::string& path = "");
std::vector<std::string> IniKeyNames(const std::string& section, const std::string& path = "");
std::string IniRead(const std::string& section, const std::string& key,
                    const std::string& path = "");
// The same for a value that is a path: read whole, however long.
std::string IniReadPath(const std::string& section, const std::string& key,
                        const std::string& path = "");
// Writes nothing when section, key or value holds a line end.
void IniWrite(const std::string& section, const std::string& key, const std::string& value,
              const std::string& path = "");
void IniWriteIfEmpty(const std::string& section, const std::string& key,
                     const std::string& default_value, const std::string& path = "");
void IniWriteIfMissing(const std::string& section, const std::string& key, const std::string& value,
                       const std::string& path = "");
bool IniKeyExists(const std::string& section, const std::string& key, const std::string& path = "");
bool IniSectionExists(const std::string& section, const std::string& path = "");
// Whether the section is in the file, with keys, but past the room of the
// list of section names (kListRoom), so IniSectionExists cannot see it.
bool IniSectionBeyondList(const std::string& section, const std::string& path = "");

// Completes the own section: its program path, IniFile and LogFile.
void InitSettings();
