#include "launcher/check_entries.h"

#include "launcher/calendar.h"
#include "launcher/entry_rules.h"
#include "launcher/launch_entry.h"
#include "launcher/matching.h"
#include "launcher/minute_gate.h"
#include "log/log.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "settings/text.h"

std::string LastMinute;

namespace {

WalkState walk_state;

// Whether the entry starts at the real minute, by cron's rules for clock
// changes: an entry at fixed times starts once in a repeated hour, and once
// right after an hour the clock skipped, for its minutes in that hour; one
// with an open Hour or Minute starts at each real minute that matches.
bool DueAt(EntryRule& rule, const RealMinute& r) {
  if (rule.Accepts(r.local)) return !(r.repeated && rule.fixed_time());
  if (!rule.fixed_time()) return false;
  for (std::int64_t at = r.skipped_from; at < r.skipped_to; ++at) {
    if (rule.Accepts(LocalAtMinute(at))) return true;
  }
  return false;
}

bool ClockChanged(const RealMinute& r) { return r.repeated || r.skipped_from < r.skipped_to; }

void WalkMinute(const RealMinute& r) {
  const ClockFields now = MakeClockFields(r.local);
  ForEachEntry("", [&](const std::string& section) {
    const auto list_of = [&section](const TimeField& field) { return IniRead(section, field.key); };
    bool due = false;
    if (ClockChanged(r)) {
      EntryRule rule(ReadEntry(section, ""));
      due = DueAt(rule, r);
    } else {
      due = FirstRefusingField(now, list_of) == nullptr;
    }
    if (!due) return;
    if (TrimSpaces(IniReadPath(section, kEntryProgramKey)).empty()) return;
    LaunchEntry(section);
  });
}

// Each entry that would have started in the minutes no tick came in (a
// sleep, a stopped process, a clock set forward) gets one line, or with
// CatchUp=1 starts once now.
void HandleMissed(const std::vector<RealMinute>& missed, const RealMinute& now) {
  const bool catch_up = TrimSpaces(IniRead(OwnSectionName(), kCatchUpKey)) == "1";
  ForEachEntry("", [&](const std::string& section) {
    const EntryFields entry = ReadEntry(section, "");
    if (TrimSpaces(entry.program).empty()) return;
    EntryRule rule(entry);
    int count = 0;
    platform::LocalTime first;
    for (const RealMinute& r : missed) {
      if (DueAt(rule, r) && count++ == 0) first = r.local;
    }
    // A file that is not there would not have started either.
    if (count == 0 || !platform::OrdinaryFileExists(SplitProgram(entry.program).file)) return;
    if (!catch_up) {
      LogLine("Missed " + entry.program + " (" + MinuteText(first) + ", " + std::to_string(count) +
              (count == 1 ? " time)" : " times)"));
    } else if (!DueAt(rule, now)) {
      LaunchEntry(section);  // due now as well: the walk starts it, once
    }
  });
}

}  // namespace

void ResetWalk() {
  LastMinute.clear();
  walk_state = WalkState{};
}

void CheckEntries() {
  const GateStep step = PassGate(walk_state, platform::Now());
  if (!step.walk) return;
  if (!step.missed.empty()) HandleMissed(step.missed, step.now);
  WalkMinute(step.now);
}
