// The event log: one dated line per event, appended to the file named by
// "LogFile" in the own section; a blank "LogFile" turns the log off. The
// shape of a line and its words are log/events.h's.
#pragma once

#include <cstdint>
#include <string>

#include "log/events.h"

// The log in effect: the LogFile of the settings file in effect, else of
// the default settings file, else the log beside the executable that
// start-up writes as LogFile. "" when LogFile is blank.
std::string LogPath();

// The same for the velmoran at that executable path: velmoran-check's
// answer is velmoran's own.
std::string LogPathOf(const std::string& executable);

// The size in bytes past which the log is moved aside to "<log>.1" and
// begun anew (LogLimit, from the file that names the log); 0 for never.
std::uint64_t LogLimitOf(const std::string& executable);

// One line: "<Word> <value> (<reason>)", dated. After the ShutDown line
// nothing more is written: the log ends there. A line the log does not
// take goes to the log beside the executable, which says so once.
void LogEvent(Event event, const std::string& value, const std::string& reason = "");

// Lets the log be written again after a ShutDown line, as at start.
void ReopenLog();
