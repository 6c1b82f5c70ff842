/*
 * Logs NeverDue for entries that can no longer start, reading the settings again only when the
 * file's path or version text changes. Each pass rebuilds the map of such sections. An entry is
 * logged again only when its program or time lists differ from what was last said. An entry that
 * can start again drops out of the map, so it is said anew if it later stops starting.
 */
#include "launcher/never_due.h"

#include <map>
#include <string>

#include "launcher/entry_rules.h"
#include "launcher/schedule.h"
#include "log/log.h"
#include "platform/files.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

namespace {

// The settings file as it was when the entries that never start were last
// looked for, and those entries with the value they had then.
std::string looked_at;
std::map<std::string, std::string> said_never;

}  // namespace

void SayWhatNeverStarts(const platform::LocalTime& now) {
  const std::string path = IniPath();
  const std::string version = path + "\n" + platform::FileVersion(path);
  // An unchanged file is not read again, however far now has moved on.
  if (version == looked_at) return;
  looked_at = version;
  std::map<std::string, std::string> never;
  ForEachEntry("", [&](const std::string& section) {
    const EntryFields fields = ReadEntry(section, "");
    if (TrimSpaces(fields.program).empty() || EverStarts(fields, now)) return;
    std::string key = fields.program;
    for (const TimeField& field : kTimeFields) key += "\n" + fields.lists.*field.text;
    const auto said = said_never.find(section);
    if (said == said_never.end() || said->second != key) {
      LogEvent(Event::kNeverDue, fields.program,
               "its fields accept no minute from now on, so it never starts; velmoran-check "
               "says which");
    }
    never[section] = key;
  });
  said_never = std::move(never);
}

void ForgetNeverDue() {
  looked_at.clear();
  said_never.clear();
}
