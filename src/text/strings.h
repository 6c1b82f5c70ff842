// Small text helpers shared by the program's modules.
#pragma once

#include <string>

// Removes leading and trailing blanks (spaces only, as users type them).
std::string TrimSpaces(const std::string& text);

// Letter case folded for A to Z only: names in the settings file are ASCII.
std::string LowerCase(std::string text);
