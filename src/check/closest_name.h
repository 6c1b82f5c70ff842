// The name a misspelling most likely meant.
#pragma once

#include <string>
#include <vector>

// Edit distance, letter case ignored: how far a misspelling is from a name.
std::size_t NameDistance(const std::string& a, const std::string& b);

// The first of the names nearest to word; "" when there are none.
std::string ClosestName(const std::string& word, const std::vector<std::string>& names);
