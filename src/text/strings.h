// Small text helpers shared by the program's modules.
#pragma once

#include <string>

// Removes leading and trailing blanks (spaces only, as users type them).
std::string TrimSpaces(const std::string& text);

// Letter case folded for A to Z only: names in the settings file are ASCII.
std::string LowerCase(std::string text);

// The text with every control character (an escape sequence's ESC among
// them) written as \xNN, so a line read from a file cannot steer the
// terminal it is shown on. Tabs are kept.
std::string Printable(const std::string& text);
