// Where the running program lives, and the rules of this platform's paths.
#pragma once

#include <cstdint>
#include <string>

#include "platform/seams.h"

namespace platform {

// The running executable's path, asked of the system once: the program's
// identity does not change while it runs.
std::string SystemExecutablePath();
// The system's answer itself, each time.
std::string AskExecutablePath();

// The full path of the running executable; tests move the program elsewhere.
inline std::string ExecutablePath() { return seams.ExecutablePath(); }

// The separator the program puts between folder and file names.
extern const char kPathSeparator;

// What the platform appends to a program's name (".exe" on Windows), or ""
// where programs are named without an extension.
extern const char kExecutableExtension[];

bool IsPathSeparator(char c);

// The longest path the system allows, in characters.
extern const std::uint32_t kLongestPath;

// The last name of a path: what follows its last separator.
std::string FileNameOf(const std::string& path);

// The folder of a path, without its trailing separator except where that is
// the root itself ("/" or "C:\"); "" for a bare name.
std::string FolderOf(const std::string& path);

// The name inside the folder; a folder that already ends in a separator
// (a root) gets no second one, and an empty folder leaves the name bare.
std::string JoinPath(const std::string& folder, const std::string& name);

// The path made absolute against the working folder, without looking at
// what it names.
std::string AbsolutePath(const std::string& path);

// The root a full path starts from ("/" or "C:\"); "" for any other path.
std::string RootOf(const std::string& path);

// The file name under which the program records its own path, given its own
// section name and its executable's path. Windows names it after the section
// with ".exe", which its file system answers to in any letter case; where
// names are case-sensitive and carry no extension, only the file's own name
// is faithful.
std::string OwnFileName(const std::string& own_section, const std::string& executable);

}  // namespace platform
