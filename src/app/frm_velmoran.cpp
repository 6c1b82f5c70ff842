// The hidden window's events.
#include "app/module1.h"
#include "launcher/check_entries.h"
#include "log/log.h"
#include "settings/ini.h"

void Timer1_Timer() { CheckEntries(); }

void Form_QueryUnload() { LogLine("ShutDown " + IniRead(OwnSectionName(), "Program")); }
