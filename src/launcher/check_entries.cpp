#include "launcher/check_entries.h"


#include "launcher/clock_rule.h"
#include "launcher/entry_rules.h"
#include "launcher/launch_entry.h"
#include "launcher/matching.h"
#include "launcher/minute_gate.h"
#include "launcher/never_due.h"
#include "launcher/repeats.h"
#include "log/log.h"
#include "platform/clock.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "text/strings.h"

namespace {

MinuteGate gate;
std::string said_unread;

// Entries past the room of the section list cannot be seen by the walk:
// said once, or nobody would know why they never start.
void SayWhatIsNeverRead(int stop) {
  const std::string section = std::to_string(stop);
  std::string line;
  if (stop <= kLastEntryNumber && IniSectionBeyondList(section)) {
    line = "[" + section + "] and every later entry";
  }
  if (line != said_unread && !line.empty()) {
    LogEvent(Event::kUnread, line,
             "the list of section names is full at " + std::to_string(kListRoom) + " characters");
  }
  said_unread = line;
}

void WalkMinute(const RealMinute& r) {
  const int stop = ForEachEntry("", [&](const std::string& section) {
    EntryRule rule(section, "");
    if (StartsAt(rule, r)) LaunchEntry(section, rule.Program());
  });
  SayWhatIsNeverRead(stop);
}

// Each entry that would have started in the minutes no tick came in (a
// sleep, a stopped process, a clock set forward) gets one line, or with
// CatchUp=1 starts once now.
void HandleMissed(const std::vector<RealMinute>& missed, const RealMinute& now) {
  const bool catch_up = CatchUpOn(IniRead(OwnSectionName(), kCatchUpKey));
  ForEachEntry("", [&](const std::string& section) {
    EntryRule rule(section, "");
    // A file that is not there would not have started either.
    if (!CanLaunch(rule.Program())) return;
    rule.Prepare();  // many minutes are asked
    int count = 0;
    platform::LocalTime first;
    for (const RealMinute& r : missed) {
      if (StartsAt(rule, r) && count++ == 0) first = r.local;
    }
    if (count == 0) return;
    if (!catch_up) {
      // The minute is dated as the log dates its own lines.
      SayProblem(section, Event::kMissed, rule.Program(),
                 platform::FormatDateTime(first) + ", " + std::to_string(count) +
                     (count == 1 ? " time" : " times"));
    } else if (!StartsAt(rule, now)) {
      LaunchEntry(section, rule.Program());  // due now as well: the walk starts it, once
    }
  });
}

}  // namespace

void ResetMinuteGate() { gate = MinuteGate{}; }

void ResetWalk() {
  gate = MinuteGate{};
  said_unread.clear();
  ForgetNeverDue();
}

void CheckEntries() {
  const GateStep step = gate.Pass(platform::Now());
  if (!step.walk) return;
  if (!step.missed.empty()) HandleMissed(step.missed, step.now);
  WalkMinute(step.now);
  SayWhatNeverStarts(step.now.local);
}
