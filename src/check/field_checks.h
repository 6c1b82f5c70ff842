// The mistakes a time field's list can hold, each with the list as it
// should read. What each field may hold comes from its row of kTimeFields.
#pragma once

#include <string>
#include <vector>

#include "check/warning.h"
#include "settings/schema.h"

// Digits only, and few enough to be a number.
bool IsNumber(const std::string& text);

// The warnings for one field's list; where is "[3]".
void CheckField(const std::string& where, const TimeField& field, const std::string& value,
                std::vector<Warning>& out);
