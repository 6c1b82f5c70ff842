#include "app/start_up.h"

#include "app/check_period.h"
#include "log/log.h"
#include "platform/runtime.h"
#include "settings/ini.h"

void Main() {
  InitSettings();
  const std::string own = OwnSectionName();
  IniWriteIfEmpty(own, "CheckPeriod", "35");
  // Each step reads the file again, so what it corrected is what it uses.
  if (ValueNumber(IniRead(own, "CheckPeriod")) > 59) IniWrite(own, "CheckPeriod", "59");
  if (ValueNumber(IniRead(own, "CheckPeriod")) < 1) IniWrite(own, "CheckPeriod", "1");
  platform::SetTimer1Interval(TimerInterval(ValueNumber(IniRead(own, "CheckPeriod"))));
  LogLine("Started " + IniReadPath(own, "Program"));
}
