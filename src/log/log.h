// The event log: one dated line per event, appended to the file named by
// "LogFile" in the own section; a blank "LogFile" turns the log off.
#pragma once

#include <string>

// The log in effect: the LogFile of the settings file in effect, else of
// the default settings file, else the log beside the executable that
// start-up writes as LogFile. "" when LogFile is blank.
std::string LogPath();

// The same for the velmoran at that executable path: velmoran-check's
// answer is velmoran's own.
std::string LogPathOf(const std::string& executable);

void LogLine(const std::string& message);

// The same line into the log at path, whatever the settings say; "" for
// none. A line the log at path does not take goes to the log beside the
// executable.
void LogLineTo(const std::string& path, const std::string& message);
