#include "launcher/check_entries.h"

#include "launcher/launch_entry.h"
#include "launcher/matching.h"
#include "platform/clock.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "settings/text.h"

std::string LastMinute;

void ResetWalk() { LastMinute.clear(); }

void CheckEntries() {
  const platform::LocalTime moment = platform::Now();
  const std::string minute = std::to_string(moment.minute);
  if (minute == LastMinute) return;
  const ClockFields now = MakeClockFields(moment);
  // Stored before the walk, so a tick later in this minute does nothing
  // however long the walk takes.
  LastMinute = minute;
  ForEachEntry("", [&now](const std::string& section) {
    const auto list_of = [&section](const TimeField& field) { return IniRead(section, field.key); };
    if (FirstRefusingField(now, list_of) != nullptr) return;
    if (TrimSpaces(IniReadPath(section, kEntryProgramKey)).empty()) return;
    LaunchEntry(section);
  });
}
