// The name a misspelling most likely meant.
#pragma once

#include <string>
#include <vector>

// Edit distance, letter case ignored: how far a misspelling is from a name.
std::size_t NameDistance(const std::string& a, const std::string& b);

// Every name nearest to word, in the order given: a misspelling may be as
// near to two names, and only the user knows which was meant.
std::vector<std::string> ClosestNames(const std::string& word,
                                      const std::vector<std::string>& names);

// The first of them; "" when there are no names.
std::string ClosestName(const std::string& word, const std::vector<std::string>& names);
