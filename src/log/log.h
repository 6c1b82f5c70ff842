// The event log: one dated line per event, appended to the file named by
// "LogFile" in the own section; a blank "LogFile" turns the log off.
#pragma once

#include <string>

void LogLine(const std::string& message);

// The same line into the log at path, whatever the settings say; "" for
// none.
void LogLineTo(const std::string& path, const std::string& message);
