// The hidden window's events.
#include "app/frm_velmoran.h"

#include "app/claim.h"
#include "app/refusals.h"

#include "launcher/check_entries.h"
#include "log/log.h"
#include "settings/ini.h"
#include "settings/schema.h"

void Timer1_Timer() {
  ReportRefusals();
  if (ClaimSettingsInEffect()) CheckEntries();
}

void Form_QueryUnload() { LogLine("ShutDown " + IniReadPath(OwnSectionName(), kOwnProgramKey)); }
