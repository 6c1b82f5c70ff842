// Small text helpers shared by the program's modules.
#pragma once

#include <string>

// Removes leading and trailing blanks (spaces only, as users type them).
std::string Trim(const std::string& text);

// Letter case folded for A to Z only: names in the settings file are ASCII.
std::string LowerCase(std::string text);

// The last name of a path: what follows its last separator.
std::string FileNameOf(const std::string& path);

// The folder of a path, without its trailing separator except where that is
// the root itself ("/" or "C:\"); "" for a bare name.
std::string FolderOf(const std::string& path);
