// A settings file velmoran will not use is said in the log, since nothing
// else would show why no entry starts.
#pragma once

// Logs "Refused <path> (<reason>)" when the default settings file or the
// file IniFile names is refused, unreadable or too large: once when that
// starts, and again only when the reason changes. The line goes to the log
// the default file names if that one is trusted, or else to the default log
// beside the executable.
// An IniFile target that is not there is said the same way, as
// "Missing <path> (<why>)".
// Returns whether a settings file is refused: then no entry is walked.
bool ReportRefusals();

// Forgets what was said, as at start.
void ResetRefusals();
