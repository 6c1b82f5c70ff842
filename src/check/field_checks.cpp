#include "check/field_checks.h"

#include <algorithm>

#include "check/closest_name.h"
#include "launcher/matching.h"
#include "text/strings.h"

namespace {

// A month or weekday field: English names only.
std::string CheckName(const TimeField& field, const std::string& item,
                      std::vector<std::string>& problems) {
  const bool month = field.items == FieldItems::kMonthName;
  std::vector<std::string> names;
  for (int n = field.lowest; n <= field.highest; ++n) names.push_back(ItemText(field, n));
  if (IsNumber(item)) {
    const int n = std::stoi(item);
    problems.push_back(std::string(month ? "months" : "weekdays") +
                       " are English names, not numbers: \"" + item + "\" matches nothing");
    return n >= field.lowest && n <= field.highest ? ItemText(field, n) : item;
  }
  const std::string lower = LowerCase(item);
  for (const std::string& name : names) {
    if (LowerCase(name) == lower) return item;
  }
  const std::vector<std::string> closest = ClosestNames(item, names);
  std::string meant;
  for (std::size_t i = 0; i < closest.size(); ++i) {
    meant += (i == 0 ? "" : i + 1 == closest.size() ? " or " : ", ") + closest[i];
  }
  problems.push_back("\"" + item + "\" is no " + (month ? "month" : "weekday") +
                     " name; the nearest " + (closest.size() > 1 ? "are " : "is ") + meant);
  return closest.front();
}

std::string CheckYear(const std::string& item, std::vector<std::string>& problems) {
  if (!IsNumber(item)) {
    problems.push_back("\"" + item + "\" is not a year");
    return item;
  }
  if (item[0] == '0') {
    problems.push_back("\"" + item + "\" has a leading zero and matches nothing");
    return std::to_string(std::stoi(item));
  }
  return item;
}

std::string CheckNumber(const TimeField& field, std::string item,
                        std::vector<std::string>& problems) {
  if (!IsNumber(item)) {
    problems.push_back("\"" + item + "\" is not a number");
    return item;
  }
  const int n = std::stoi(item);
  if (item.size() > 1 && item[0] == '0') {
    problems.push_back("\"" + item + "\" has a leading zero and matches nothing");
    item = std::to_string(n);
  }
  if (n < field.lowest || n > field.highest) {
    problems.push_back(item + " is out of range (" + std::to_string(field.lowest) + " to " +
                       std::to_string(field.highest) + ") and matches nothing");
  }
  return item;
}

std::string CheckItem(const TimeField& field, const std::string& item,
                      std::vector<std::string>& problems) {
  switch (field.items) {
    case FieldItems::kYear:
      return CheckYear(item, problems);
    case FieldItems::kMonthName:
    case FieldItems::kWeekdayName:
      return CheckName(field, item, problems);
    case FieldItems::kNumber:
      break;
  }
  return CheckNumber(field, item, problems);
}

}  // namespace

bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void CheckField(const std::string& where, const TimeField& field, const std::string& value,
                std::vector<Warning>& out) {
  if (value.empty() || LowerCase(value) == "all") return;
  std::vector<std::string> fixed;
  std::vector<std::string> problems;
  for (const std::string& raw : ListItems(value)) {
    const std::string item = TrimSpaces(raw);
    if (item != raw) {
      problems.push_back("a blank next to a comma makes \"" + raw + "\" match nothing");
    }
    if (item.empty()) {
      if (!raw.empty()) fixed.push_back(item);
      continue;
    }
    fixed.push_back(CheckItem(field, item, problems));
  }
  std::string fix;
  for (const std::string& item : fixed) fix += (fix.empty() ? "" : ",") + item;
  const std::string key = field.key;
  for (const std::string& problem : problems) {
    out.push_back({where + " " + key, problem, key + "=" + value + " -> " + key + "=" + fix});
  }
}
