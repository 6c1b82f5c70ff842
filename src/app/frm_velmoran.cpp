// The hidden window's events.
#include "app/frm_velmoran.h"

#include "app/claim.h"
#include "app/refusals.h"

#include "launcher/check_entries.h"
#include "launcher/repeats.h"
#include "launcher/started_programs.h"
#include "log/log.h"
#include "settings/ini.h"
#include "settings/schema.h"

namespace {

bool ticking = false;

}  // namespace

void Timer1_Timer() {
  // A system call that runs a modal loop of its own can deliver a tick
  // inside a tick: that one is dropped (the minute gate catches up at the
  // next).
  if (ticking) return;
  ticking = true;
  // Ends are told at every tick, refused file or not: the programs were
  // started when it was trusted. The walk then knows which still run.
  ReportEnds();
  // None of a refused file's entries run.
  if (!ReportRefusals() && ClaimSettingsInEffect()) CheckEntries();
  KeepStarts();
  ticking = false;
}

// The path the start line named, whatever the file holds now: a write of
// Program that failed, or a refused file, would have it name another.
void Form_QueryUnload() {
  // What ended since the last tick is told before the last line; what still
  // runs is left running.
  ReportEnds();
  KeepStarts();
  EndAllRepeats();
  LogEvent(Event::kShutDown, ProgramPath());
}
