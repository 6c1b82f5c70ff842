// The mistakes a time field's list can hold, each with the list as it
// should read. What each field may hold comes from its row of kTimeFields.
#pragma once

#include <string>
#include <vector>

#include "check/warning.h"
#include "launcher/entry_rules.h"
#include "settings/schema.h"

// Digits only, and few enough to be a number.
bool IsNumber(const std::string& text);

// The warnings for one field's list; where is "[3]". A year before
// this_year has passed. Each warning's fix is the whole list as velmoran
// would read it, or "" when there is none. True when it warned.
bool CheckField(const std::string& where, const TimeField& field, const std::string& value,
                int this_year, std::vector<Warning>& out);

// The warning for months that have none of the dates listed (February and
// the 30th): true when it warned.
bool CheckMonthDates(const std::string& where, const EntryFields& fields,
                     std::vector<Warning>& out);
