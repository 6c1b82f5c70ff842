// Starting what a due entry names.
#pragma once

#include <string>

// An entry's "Program" value split into the file and its arguments.
struct ProgramParts {
  std::string file;
  std::string arguments;  // empty means none
};

// A quoted file runs to the next double quote; otherwise the file ends at the
// first blank and the arguments are the rest, unchanged. A quote that is
// never closed quotes the rest of the value.
ProgramParts SplitProgram(const std::string& value);

// The folder that holds the file, from the short form of its path; empty
// (the platform's choice) when that cannot be had.
std::string WorkingFolder(const std::string& file);

// Starts value, the Program of the entry in section, or opens its
// document, minimized, and logs it: "Started" and the value when the
// platform started it, "Failed", the value and the reason when it could
// not, or when the file is velmoran itself. A file that does not exist is
// skipped, and said once ("Unstartable") until the entry starts or the
// reason changes; a run of the same Failed or Skipped line is folded. With IfRunning=skip, while the program the entry
// last started still runs, nothing starts and the log says "Skipped".
void LaunchEntry(const std::string& section, const std::string& value);

// Whether a Program value names something LaunchEntry would start: not
// blank, and a file that exists.
bool CanLaunch(const std::string& value);

// Why a Program value that is not blank names nothing LaunchEntry can
// start (a file that is not there, a folder, a value too long to read
// whole), in a few words; "" when it can be started, or is blank.
std::string Unstartable(const std::string& value);

// Forgets the mistakes said, as at start.
void ForgetMistakes();
