// Where the running program lives, and how this platform writes paths.
#pragma once

#include <string>

#include "platform/seams.h"

namespace platform {

std::string SystemExecutablePath();

// The full path of the running executable; tests move the program elsewhere.
inline std::string ExecutablePath() { return seams.ExecutablePath(); }

// The separator the program puts between folder and file names.
extern const char kPathSeparator;

// What the platform appends to a program's name (".exe" on Windows), or ""
// where programs are named without an extension.
extern const char kExecutableExtension[];

bool IsPathSeparator(char c);

}  // namespace platform
