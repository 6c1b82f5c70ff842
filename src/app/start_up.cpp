#include "app/start_up.h"

#include <string>

#include "settings/check_period.h"
#include "app/refusals.h"
#include "log/log.h"
#include "platform/message_loop.h"
#include "settings/ini.h"
#include "settings/schema.h"

void Main() {
  InitSettings();
  const std::string own = OwnSectionName();
  IniWriteIfEmpty(own, kCheckPeriodKey, std::to_string(kCheckPeriodDefault));
  // Each step reads the file again, so what it corrected is what it uses.
  if (ValueNumber(IniRead(own, kCheckPeriodKey)) > kCheckPeriodHighest) {
    IniWrite(own, kCheckPeriodKey, std::to_string(kCheckPeriodHighest));
  }
  if (ValueNumber(IniRead(own, kCheckPeriodKey)) < kCheckPeriodLowest) {
    IniWrite(own, kCheckPeriodKey, std::to_string(kCheckPeriodLowest));
  }
  platform::SetTimer1Interval(TimerInterval(CheckPeriodSeconds(IniRead(own, kCheckPeriodKey))));
  LogLine("Started " + IniReadPath(own, kOwnProgramKey));
  ReportRefusals();
}
