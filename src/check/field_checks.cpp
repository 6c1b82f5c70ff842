/*
 * Checks one time field's list item by item, and pairs each problem with the list as velmoran
 * would read it. CheckField cuts off a trailing comment, splits the list, and passes each trimmed
 * item to CheckItem. CheckItem tries the cron forms in CheckRange first, then the year, name or
 * number check that the field's kind asks for. Each check returns the items it stands for in the
 * fix, or marks the fix impossible. CheckField joins those items with commas and offers the fix
 * only when every item could be fixed. CheckMonthDates looks at the month and date lists together.
 */
#include "check/field_checks.h"

#include <algorithm>

#include "check/closest_name.h"
#include "launcher/calendar.h"
#include "launcher/matching.h"
#include "text/ascii.h"
#include "text/strings.h"

namespace {

// A range or a step longer than this is said, not listed.
constexpr int kLongestListing = 60;

// What one item of a field stands for in the fix: its items as velmoran
// reads them (none: the item is dropped), or no fix for the list at all.
struct ItemCheck {
  // Empty with fixable left true drops the item from the fix.
  std::vector<std::string> fixed;
  // False withholds the fix for the whole list, not just this item.
  bool fixable = true;
};

// "hour", "weekday": what one item of the field is.
std::string Unit(const TimeField& field) {
  switch (field.items) {
    case FieldItems::kYear:
      return "year";
    case FieldItems::kMonthName:
      return "month";
    case FieldItems::kWeekdayName:
      return "weekday";
    case FieldItems::kNumber:
      break;
  }
  // A number field whose lowest is 1 is named the day of the month; any other number field is
  // named by its key in lower case.
  return field.lowest == 1 ? "day of the month" : LowerCase(field.key);
}

// The value an item names: a number, or a month's or weekday's name (or its
// number); -1 when it names none.
// A range's end: a number, or a name whole or cut to three letters or more
// ("Mon-Fri", as cron writes it).
int ValueOf(const TimeField& field, const std::string& item) {
  // Digits come back as they stand, with no range check; CheckRange compares the result with the
  // field's bounds itself.
  if (IsNumber(item)) return std::stoi(item);
  const std::string lower = LowerCase(item);
  // For a number field the loop never runs, so any non-digit item gives -1. A prefix of three
  // letters or more matches the first name that begins with it; a two-letter prefix gives -1.
  for (int n = field.lowest; n <= field.highest && field.items != FieldItems::kNumber; ++n) {
    const std::string name = LowerCase(ItemText(field, n));
    if (name == lower || (lower.size() >= 3 && name.compare(0, lower.size(), lower) == 0)) return n;
  }
  return -1;
}

// A month or weekday field: English names only.
ItemCheck CheckName(const TimeField& field, const std::string& item,
                    std::vector<std::string>& problems) {
  const bool month = field.items == FieldItems::kMonthName;
  std::vector<std::string> names;
  for (int n = field.lowest; n <= field.highest; ++n) names.push_back(ItemText(field, n));
  // A number is reported even when it is in range, since these fields match only names. In range,
  // the fix writes the name; out of range, the whole list gets no fix.
  if (IsNumber(item)) {
    const int n = std::stoi(item);
    problems.push_back(std::string(month ? "months" : "weekdays") +
                       " are English names, not numbers: \"" + item + "\" matches nothing");
    if (n >= field.lowest && n <= field.highest) return {{ItemText(field, n)}};
    return {{}, false};
  }
  const std::string lower = LowerCase(item);
  for (const std::string& name : names) {
    if (LowerCase(name) == lower) return {{item}};
  }
  // An unknown name is fixed to the first of the nearest names, while the message lists them all
  // as "A, B or C".
  const std::vector<std::string> closest = ClosestNames(item, names);
  std::string meant;
  for (std::size_t i = 0; i < closest.size(); ++i) {
    meant += (i == 0 ? "" : i + 1 == closest.size() ? " or " : ", ") + closest[i];
  }
  problems.push_back("\"" + item + "\" is no " + (month ? "month" : "weekday") +
                     " name; the nearest " + (closest.size() > 1 ? "are " : "is ") + meant);
  return {{closest.front()}};
}

ItemCheck CheckYear(const std::string& item, int this_year, std::vector<std::string>& problems) {
  if (!IsNumber(item)) {
    problems.push_back("\"" + item + "\" is not a year");
    return {{}, false};
  }
  const int year = std::stoi(item);
  // The leading zero is checked before the length, so "05" gets this warning with the fix 5, not
  // the two-digit reading.
  if (ascii::HasLeadingZero(item)) {
    problems.push_back("\"" + item + "\" has a leading zero and matches nothing");
    return {{std::to_string(year)}};
  }
  if (item.size() <= 2) {
    // One or two digits are read as a year of this century: this_year 3456 with "7" gives 3456 /
    // 100 * 100 + 7 = 3407.
    const int meant = this_year / 100 * 100 + year;
    problems.push_back("a year is written whole: " + item + " is the year " + item +
                       ", long past; " + std::to_string(meant) + " has four digits");
    return {{std::to_string(meant)}};
  }
  // A past year is warned of and dropped from the fix, but the rest of the list can still be
  // fixed.
  if (year < this_year) {
    problems.push_back(item + " has passed");
    return {};
  }
  return {{item}};
}

ItemCheck CheckNumber(const TimeField& field, const std::string& item,
                      std::vector<std::string>& problems) {
  if (!IsNumber(item)) {
    problems.push_back("\"" + item + "\" is not a number");
    return {{}, false};
  }
  const int n = std::stoi(item);
  // An out-of-range number is dropped from the fix, not made unfixable.
  if (n < field.lowest || n > field.highest) {
    problems.push_back("there is no " + Unit(field) + " " + item + " (" +
                       std::to_string(field.lowest) + "-" + std::to_string(field.highest) + ")");
    return {};  // dropped from the fix
  }
  // In range with a leading zero: warned of, and the fix writes the value without the zero.
  if (ascii::HasLeadingZero(item)) {
    problems.push_back("\"" + item + "\" has a leading zero and matches nothing");
  }
  return {{std::to_string(n)}};
}

// "8-17", "*/15", "0-30/10", "Monday-Friday": cron's forms, which velmoran
// does not read. Each is listed item by item, as velmoran reads lists.
bool CheckRange(const TimeField& field, const std::string& item, int this_year,
                std::vector<std::string>& problems, ItemCheck& check) {
  // The dash is looked for from the span's second character, so a leading minus is not read as a
  // range. A plain item returns false, and CheckItem goes on to the kind's own check.
  const std::size_t slash = item.find('/');
  const std::string span = item.substr(0, slash);
  const std::size_t dash = span.find('-', 1);
  if (slash == std::string::npos && dash == std::string::npos && span != "*") return false;
  if (span == "*" && slash == std::string::npos) {
    problems.push_back("* is not read: all is");
    check.fixed = {"all"};
    return true;
  }
  const bool year = field.items == FieldItems::kYear;
  int from = year ? this_year : field.lowest;
  int to = year ? this_year + kLongestListing - 1 : field.highest;
  if (span != "*") {
    from = dash == std::string::npos ? ValueOf(field, span) : ValueOf(field, span.substr(0, dash));
    to = dash == std::string::npos ? from : ValueOf(field, span.substr(dash + 1));
  }
  // Without a slash the step is 1; a step that is not a number gives 0, which is refused below.
  const int step = slash == std::string::npos         ? 1
                   : IsNumber(item.substr(slash + 1)) ? std::stoi(item.substr(slash + 1))
                                                      : 0;
  const std::string unit = Unit(field);
  problems.push_back(std::string(slash == std::string::npos ? "ranges" : "steps") +
                     " are not read: list each " + unit);
  const bool in_range =
      year ? from > 0 && to >= from : from >= field.lowest && to <= field.highest && from <= to;
  // The warning is already pushed, so even an unfixable range warns. "0-59" gives (59 - 0) / 1 =
  // 59, under 60, and is listed; "1-100" on years gives 99, so there is no fix. A -1 end from
  // ValueOf fails in_range.
  if (!in_range || step < 1 || (to - from) / step >= kLongestListing) {
    check.fixable = false;
    return true;
  }
  // ItemText writes names for month and weekday fields, so "Mon-Wed" is listed as the three
  // weekday names.
  for (int n = from; n <= to; n += step) check.fixed.push_back(ItemText(field, n));
  return true;
}

ItemCheck CheckItem(const TimeField& field, const std::string& item, int this_year,
                    std::vector<std::string>& problems) {
  ItemCheck check;
  // Range forms are tried first, so "Mon-Fri" on a weekday field is expanded instead of being
  // reported as an unknown name.
  if (CheckRange(field, item, this_year, problems, check)) return check;
  switch (field.items) {
    case FieldItems::kYear:
      return CheckYear(item, this_year, problems);
    case FieldItems::kMonthName:
    case FieldItems::kWeekdayName:
      return CheckName(field, item, problems);
    case FieldItems::kNumber:
      break;
  }
  return CheckNumber(field, item, problems);
}

}  // namespace

// At most nine digits, so std::stoi on it cannot overflow an int; longer digit strings count as
// not a number.
bool IsNumber(const std::string& text) { return text.size() <= 9 && ascii::IsDigits(text); }

bool CheckField(const std::string& where, const TimeField& field, const std::string& value,
                int this_year, std::vector<Warning>& out) {
  // An empty value or "all", in any case, accepts everything and is never warned of.
  if (value.empty() || LowerCase(value) == "all") return false;
  std::vector<std::string> problems;
  std::string list = value;
  // The first ';' or '#' starts the comment; it is warned of as part of the value, and the fix
  // drops it.
  const std::size_t comment = value.find_first_of(";#");
  if (comment != std::string::npos) {
    problems.push_back("a comment after a value is part of the value: \"" + value.substr(comment) +
                       "\" matches nothing");
    list = TrimSpaces(value.substr(0, comment));
  }
  std::vector<std::string> fixed;
  bool fixable = true;
  for (const std::string& raw : ListItems(list)) {
    const std::string item = TrimSpaces(raw);
    // An item with blanks around it is warned of but still checked trimmed, so the fix writes it
    // without them.
    if (item != raw) {
      problems.push_back("a blank next to a comma makes \"" + raw + "\" match nothing");
    }
    // Empty items, as in "1,,2", add nothing to the fix.
    if (item.empty()) continue;
    const ItemCheck check = CheckItem(field, item, this_year, problems);
    fixable &= check.fixable;
    fixed.insert(fixed.end(), check.fixed.begin(), check.fixed.end());
  }
  std::string fix;
  for (const std::string& item : fixed) fix += (fix.empty() ? "" : ",") + item;
  const std::string key = field.key;
  // An empty list accepts everything: no fix for a list whose every item
  // matches nothing, nor one that says what the value already says.
  const bool has_fix = fixable && !fix.empty() && fix != value;
  // Every problem in the list carries the same whole-list fix.
  for (const std::string& problem : problems) {
    out.push_back(
        {where + " " + key, problem, has_fix ? key + "=" + value + " -> " + key + "=" + fix : ""});
  }
  return !problems.empty();
}

bool CheckMonthDates(const std::string& where, const EntryFields& fields,
                     std::vector<Warning>& out) {
  // Rows 1 and 2 of kTimeFields are taken as the month and date fields.
  const TimeField& month_field = kTimeFields[1];
  const TimeField& date_field = kTimeFields[2];
  std::vector<int> months, dates;
  // Each month and date is tried against the lists by its own item text, the way matching reads
  // them.
  for (int m = 1; m <= 12; ++m)
    if (ListMatches(fields.lists.month, ItemText(month_field, m))) months.push_back(m);
  for (int d = 1; d <= 31; ++d)
    if (ListMatches(fields.lists.date, ItemText(date_field, d))) dates.push_back(d);
  // There is no warning when either list matches nothing, or when all twelve months are listed,
  // since January then has every date up to 31.
  if (months.empty() || dates.empty() || months.size() == 12) return false;
  // February has a 29th in a leap year.
  for (int m : months) {
    for (int d : dates) {
      // Other months use a non-leap year. One date that fits any listed month is enough to stay
      // silent; February with 30,31 gives "February has no 30th or 31st".
      if (d <= (m == 2 ? 29 : DaysInMonth(2001, m))) return false;
    }
  }
  // 11, 12 and 13 take "th"; 21 takes "st" and 22 takes "nd".
  auto ordinal = [](int d) {
    const char* suffix = d % 10 == 1 && d != 11   ? "st"
                         : d % 10 == 2 && d != 12 ? "nd"
                         : d % 10 == 3 && d != 13 ? "rd"
                                                  : "th";
    return std::to_string(d) + suffix;
  };
  std::string named, days;
  for (std::size_t i = 0; i < months.size(); ++i)
    named += (i == 0 ? "" : i + 1 == months.size() ? " and " : ", ") + MonthToName(months[i]);
  for (std::size_t i = 0; i < dates.size(); ++i)
    days += (i == 0 ? "" : i + 1 == dates.size() ? " or " : ", ") + ordinal(dates[i]);
  out.push_back(
      {where + " Date", named + (months.size() == 1 ? " has" : " have") + " no " + days, ""});
  return true;
}
