// A JSON string literal, quotes and escapes included.
#pragma once

#include <string>

std::string JsonString(const std::string& text);
