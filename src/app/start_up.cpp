#include "app/start_up.h"

#include <string>

#include "app/refusals.h"
#include "launcher/started_programs.h"
#include "log/log.h"
#include "platform/files.h"
#include "platform/message_loop.h"
#include "platform/paths.h"
#include "settings/check_period.h"
#include "settings/ini.h"
#include "settings/schema.h"

namespace {

// Settles CheckPeriod in the file and gives the period it settled on. Each
// step goes on from the value the step before meant to leave, not from a
// re-read: after a write that failed (a full disk), the file still holds the
// old value, and correcting that would save a value start-up never meant.
std::string SettleCheckPeriod(const std::string& own) {
  const std::string written = IniRead(own, kCheckPeriodKey);
  const std::string period = SettledCheckPeriod(written);
  if (period != written) IniWrite(own, kCheckPeriodKey, period);
  return period;
}

// The keys start-up meant to leave in the file that it does not hold (a
// full disk, a read-only file), for one line in the log: nothing else
// would tell the user that a write failed.
std::string UnwrittenKeys(const std::string& own, const std::string& period) {
  std::string keys;
  const auto add = [&keys](const char* key) {
    keys += (keys.empty() ? "" : ", ") + std::string(key);
  };
  if (IniReadPath(own, kOwnProgramKey) != ProgramPath()) add(kOwnProgramKey);
  if (!IniKeyExists(own, kLogFileKey)) add(kLogFileKey);
  if (IniRead(own, kCheckPeriodKey) != period) add(kCheckPeriodKey);
  return keys;
}

}  // namespace

void Main() {
  // Nothing is written into a settings file velmoran refuses, nor read from
  // it: velmoran runs on its defaults and says why in the log.
  std::string period;
  std::string unwritten;
  const std::string standard = DefaultSettingsPathOf(platform::ExecutablePath());
  const RefusedFile refused = RefusedSettingsOf(platform::ExecutablePath());
  std::string moved_from;
  if (!refused.why) {
    moved_from = FollowMovedFolder();
    InitSettings();
    period = SettleCheckPeriod(OwnSectionName());
    unwritten = UnwrittenKeys(OwnSectionName(), period);
  } else if (refused.path != standard) {
    // Only the IniFile target is refused: the default file, trusted, still
    // says how often to look.
    period = IniRead(OwnSectionName(), kCheckPeriodKey, standard);
  }
  platform::SetTimer1Interval(TimerInterval(CheckPeriodSeconds(period)));
  // The path start-up wrote as Program, whether or not the write held.
  LogEvent(Event::kStarted, ProgramPath());
  if (!moved_from.empty()) {
    LogEvent(Event::kMoved, moved_from,
             "now in " + platform::FolderOf(platform::ExecutablePath()) +
                 ": the settings file and log velmoran named there are the ones here");
  }
  // An IniFile target in a folder that is not there is said once, by its
  // Missing line: the writes it failed are the same cause.
  const std::string target = IniPath();
  const bool missing = target != standard && !platform::FolderExists(platform::FolderOf(target));
  if (!unwritten.empty() && !missing) {
    LogEvent(Event::kUnwritten, IniPath(),
             unwritten + " could not be written; velmoran goes on with what it meant to write");
  }
  ReportRefusals();
  // The programs an earlier velmoran on this file started and that still
  // run hold their entries back as before.
  TakeBackStarts();
}
