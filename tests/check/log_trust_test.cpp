// velmoran-check reads only the log velmoran writes: a LogFile velmoran
// refuses is named and never read, and the lines are looked for where
// velmoran puts them instead, beside the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "check/checker.h"

namespace check_tests {
namespace {

TEST_F(Checker, ARefusedLogIsNamedAndNotRead) {
  // A folder others may write: anyone could have put lines in it.
  ASSERT_EQ(mkdir(Path("shared").c_str(), 0777), 0);
  ASSERT_EQ(chmod(Path("shared").c_str(), 0777), 0);
  const std::string forged = Path("shared/velmoran.log");
  Write("shared/velmoran.log", "2027-01-04 09:00:00 Started " + Path("tool.exe") +
                                   "\n2027-01-04 09:00:01 Ended " + Path("tool.exe") +
                                   " (\x1b]0;pwned\x07 after 0 s)\n");
  Write("velmoran.log", "2027-01-04 08:30:00 Failed " + Path("tool.exe") + " (access denied)\n");
  const Report report =
      Check("[velmoran]\nLogFile=" + forged + "\n[1]\nProgram=" + Path("tool.exe") + "\n");
  EXPECT_EQ(report.log_refused, forged);
  EXPECT_EQ(report.log_refusal, "another account may rename or replace what its folder holds");
  EXPECT_EQ(report.log, Path("velmoran.log"));
  ASSERT_EQ(report.entries.size(), 1u);
  EXPECT_FALSE(report.entries[0].last_start.has_value()) << *report.entries[0].last_start;
  EXPECT_EQ(report.entries[0].last_problem.value_or(""),
            "2027-01-04 08:30:00 Failed " + Path("tool.exe") + " (access denied)");
  const std::string text = ReportText(report);
  EXPECT_NE(text.find("Log: " + forged + " is refused ("), std::string::npos) << text;
}

}  // namespace
}  // namespace check_tests
