#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, TheRenderingShowsTheMomentsFields) {
  const std::string text = platform::FormatDateTime({2031, 7, 4, 6, 13, 5, 9});
  EXPECT_NE(text.find("05"), std::string::npos) << text;
  EXPECT_NE(text.find("09"), std::string::npos) << text;
  EXPECT_NE(text.find("31"), std::string::npos) << text;
}

}  // namespace
