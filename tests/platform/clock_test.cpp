#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

std::vector<std::string> DigitRuns(const std::string& text) {
  std::vector<std::string> runs;
  std::string run;
  for (char c : text + " ") {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      run += c;
    } else if (!run.empty()) {
      runs.push_back(run);
      run.clear();
    }
  }
  return runs;
}

// A moment whose six numbers cannot be taken for one another, rendered as
// the tests' regional settings write it: natively year, month and day (the
// ISO order), under Wine English (United States): month, day and year.
// Either way the time follows.
TEST(Clock, TheRenderingShowsTheMomentsFieldsInTheirPlaces) {
  const std::string text = platform::FormatDateTime({2038, 11, 23, 3, 17, 42, 56});
  std::vector<std::string> runs = DigitRuns(text);
  ASSERT_EQ(runs.size(), 6u) << text;
  const std::vector<std::string> date(runs.begin(), runs.begin() + 3);
  const bool iso = date == std::vector<std::string>{"2038", "11", "23"};
  const bool us = date == std::vector<std::string>{"11", "23", "2038"} ||
                  date == std::vector<std::string>{"11", "23", "38"};
  EXPECT_TRUE(iso || us) << text;
  // A 12-hour clock says PM.
  EXPECT_TRUE(runs[3] == "17" || (runs[3] == "5" && text.find("PM") != std::string::npos)) << text;
  EXPECT_EQ(runs[4], "42") << text;
  EXPECT_EQ(runs[5], "56") << text;
}

}  // namespace
