// The hidden window's events.
#include "app/frm_velmoran.h"

#include "launcher/check_entries.h"
#include "log/log.h"
#include "settings/ini.h"

void Timer1_Timer() { CheckEntries(); }

void Form_QueryUnload() { LogLine("ShutDown " + IniReadPath(OwnSectionName(), "Program")); }
