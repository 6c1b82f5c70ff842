// The hidden window's events.
#include "app/frm_velmoran.h"

#include "app/claim.h"
#include "app/refusals.h"

#include "launcher/check_entries.h"
#include "launcher/started_programs.h"
#include "log/log.h"
#include "settings/ini.h"
#include "settings/schema.h"

void Timer1_Timer() {
  // Ends are told at every tick, refused file or not: the programs were
  // started when it was trusted. The walk then knows which still run.
  ReportEnds();
  // None of a refused file's entries run.
  if (ReportRefusals()) return;
  if (ClaimSettingsInEffect()) CheckEntries();
}

// The path the start line named, whatever the file holds now: a write of
// Program that failed, or a refused file, would have it name another.
void Form_QueryUnload() {
  // What ended since the last tick is told before the last line; what still
  // runs is left running.
  ReportEnds();
  LogLine("ShutDown " + ProgramPath());
}
