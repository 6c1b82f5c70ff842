#include "launcher/check_entries.h"

#include "launcher/launch_entry.h"
#include "launcher/matching.h"
#include "platform/clock.h"
#include "settings/ini.h"
#include "settings/text.h"

std::string LastMinute;

namespace {

bool AllFieldsAccept(const std::string& section, const ClockFields& now) {
  for (const TimeField& field : kTimeFields) {
    if (!ListMatches(IniRead(section, field.key), now.*field.text)) return false;
  }
  return true;
}

}  // namespace

void CheckEntries() {
  const platform::LocalTime moment = platform::Now();
  const std::string minute = std::to_string(moment.minute);
  if (minute == LastMinute) return;
  const ClockFields now = MakeClockFields(moment);
  // Stored before the walk, so a tick later in this minute does nothing
  // however long the walk takes.
  LastMinute = minute;
  for (int n = 1; n <= kLastEntryNumber; ++n) {
    const std::string section = std::to_string(n);
    if (!IniSectionExists(section)) return;
    if (!AllFieldsAccept(section, now)) continue;
    if (TrimSpaces(IniReadPath(section, "Program")).empty()) continue;
    LaunchEntry(section);
  }
}
