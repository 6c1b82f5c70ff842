/*
 * Finds the names nearest a misspelling by case-blind edit distance: NameDistance scores one pair,
 * ClosestNames keeps every name tied at the lowest score in the order given, and ClosestName takes
 * the first of those.
 */
#include "check/closest_name.h"

#include <algorithm>

#include "text/ascii.h"

// Keeps a single row of the edit-distance table; diagonal saves the above-left cell before it is
// overwritten. "Kitten" and "sitting" score 3: k to s, e to i, and one g added.
std::size_t NameDistance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = ascii::ToLower(a[i - 1]) == ascii::ToLower(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> ClosestNames(const std::string& word,
                                      const std::vector<std::string>& names) {
  std::vector<std::string> best;
  std::size_t best_distance = 0;
  for (const std::string& name : names) {
    const std::size_t d = NameDistance(word, name);
    // The first name always sets the best; a nearer one replaces the whole list, and an equally
    // near one joins it.
    if (best.empty() || d < best_distance) {
      best_distance = d;
      best.assign(1, name);
    } else if (d == best_distance) {
      best.push_back(name);
    }
  }
  return best;
}

std::string ClosestName(const std::string& word, const std::vector<std::string>& names) {
  const std::vector<std::string> best = ClosestNames(word, names);
  return best.empty() ? "" : best.front();
}
