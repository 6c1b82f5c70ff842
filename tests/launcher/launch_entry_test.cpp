/*
 * The tests check how a Program value is split into a file and its arguments, and what LaunchEntry
 * does with a value. IniWrite or Write stores a setting and IniReadPath reads it back. LaunchEntry
 * then either records a launch in the sandbox and logs Started, or starts nothing and logs Failed
 * or Unstartable with a reason. Launches() exposes the recorded calls and SetLaunchResult makes
 * the recorded launch fail. LogMessages and Read("velmoran.log") let the tests compare log lines
 * exactly.
 */
#include "launcher/launch_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "support/sandbox.h"

namespace {

// The raw value and the file and arguments the split must give for it.
struct SplitCase {
  const char* value;
  const char* file;
  const char* arguments;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.value; }

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesFileAndArguments) {
  const ProgramParts parts = SplitProgram(GetParam().value);
  EXPECT_EQ(parts.file, GetParam().file);
  EXPECT_EQ(parts.arguments, GetParam().arguments);
}

// Without quotes, the value splits at its first space, so "C:\\Program Files…" gives the file
// "C:\\Program". With two spaces, only one is dropped, leaving " -a". After a closing quote, the
// blanks are trimmed and none is needed before "/s". Blanks inside quotes are trimmed. An unclosed
// quote takes the rest as the file. A tab does not split.
INSTANTIATE_TEST_SUITE_P(
    Table, Split,
    ::testing::Values(
        SplitCase{"C:\\Tools\\backup.exe /quiet", "C:\\Tools\\backup.exe", "/quiet"},
        SplitCase{"\"C:\\Program Files\\App\\app.exe\" -x", "C:\\Program Files\\App\\app.exe",
                  "-x"},
        SplitCase{"C:\\Program Files\\App\\app.exe", "C:\\Program", "Files\\App\\app.exe"},
        SplitCase{"C:\\Tools\\x.exe  -a", "C:\\Tools\\x.exe", " -a"},
        SplitCase{"C:\\Docs\\notes.txt", "C:\\Docs\\notes.txt", ""},
        SplitCase{"\"C:\\a b\\s.scr\"/s", "C:\\a b\\s.scr", "/s"},
        SplitCase{"\"  C:\\a.exe  \"   -q  ", "C:\\a.exe", "-q"},
        SplitCase{"\"C:\\Program Files\\App\\app.exe", "C:\\Program Files\\App\\app.exe", ""},
        SplitCase{"\"\" -x", "", "-x"}, SplitCase{"notepad.exe", "notepad.exe", ""},
        SplitCase{"a.exe\t-t", "a.exe\t-t", ""}));

class Launch : public Sandbox {
 protected:
  // LogFile points at the sandbox, and tool.exe exists, so a Program naming it can start.
  void SetUp() override {
    Sandbox::SetUp();
    IniWrite("velmoran", "LogFile", Path("velmoran.log"));
    Write("tool.exe", "x");
  }
  // The whole expected log after one start: the current time, Started and the value as given.
  std::string Logged(const std::string& value) {
    return platform::FormatDateTime(platform::Now()) + " Started " + value + platform::kLineEnd;
  }
};

TEST_F(Launch, StartsTheFileMinimizedInItsFolderAndLogsTheWholeValue) {
  // Two spaces in the arguments reach both the launch and the log unchanged.
  IniWrite("1", "Program", Path("tool.exe") + " /quiet  now");
  LaunchEntry("1", IniReadPath("1", "Program"));
  ASSERT_EQ(Launches().size(), 1u);
  const RecordedLaunch& l = Launches()[0];
  EXPECT_EQ(l.verb, "Open");
  EXPECT_EQ(l.file, Path("tool.exe"));
  EXPECT_TRUE(l.has_arguments);
  EXPECT_EQ(l.arguments, "/quiet  now");
  EXPECT_EQ(l.show, 6);
  EXPECT_EQ(Read("velmoran.log"), Logged(Path("tool.exe") + " /quiet  now"));
}

// Folder names the working folder, a relative one from the settings file's
// folder; one that is not there starts nothing and says why.
TEST_F(Launch, FolderIsTheWorkingFolder) {
  // Each case rewrites Folder and Program, and the count of launches before the call shows whether
  // one was added. The relative form and the padded form both resolve to Path("work").
  std::filesystem::create_directories(Path("work"));
  const std::string sep(1, platform::kPathSeparator);
  const struct {
    std::string folder;
    std::string used;  // "" when nothing starts
  } cases[] = {{"work", Path("work")}, {" " + Path("work") + " ", Path("work")},
               {"work" + sep + "gone", ""}};
  for (const auto& c : cases) {
    IniWrite("1", "Folder", c.folder);
    IniWrite("1", "Program", Path("tool.exe") + " -x");
    const std::size_t before = Launches().size();
    LaunchEntry("1", IniReadPath("1", "Program"));
    if (c.used.empty()) {
      EXPECT_EQ(Launches().size(), before) << c.folder;
      EXPECT_EQ(LogMessages().back(), "Failed " + Path("tool.exe") + " -x (its Folder " +
                                           Path("work" + sep + "gone") + " is not there)");
    } else {
      ASSERT_EQ(Launches().size(), before + 1) << c.folder;
      EXPECT_EQ(Launches().back().folder, c.used) << c.folder;
    }
  }
}

// A NUL byte in the value ends it, for the launch and the log alike: the
// log names what was started, with no NUL in its line.
TEST_F(Launch, ANulByteEndsTheValueForLaunchAndLog) {
  // Written raw with Write, because the four-character string puts a real NUL into the file. The
  // blank before it is trimmed, leaving "-a".
  Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("velmoran.log") + "\n[1]\nProgram=" +
                            Path("tool.exe") + " -a" + std::string("\0 -b", 4) + "\n");
  LaunchEntry("1", IniReadPath("1", "Program"));
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0].arguments, "-a");
  EXPECT_EQ(Read("velmoran.log"), Logged(Path("tool.exe") + " -a"));
}

TEST_F(Launch, NoArgumentsMeansNull) {
  // A quoted file followed only by blanks gives no arguments at all, not an empty string.
  IniWrite("1", "Program", "\"" + Path("tool.exe") + "\"   ");
  LaunchEntry("1", IniReadPath("1", "Program"));
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_FALSE(Launches()[0].has_arguments);
}

TEST_F(Launch, TheWorkingFolderHoldsTheFile) {
  // The short form of the folder may differ from its long form on Windows;
  // the folder itself must be the same.
  const std::string folder = WorkingFolder(Path("tool.exe"));
  EXPECT_FALSE(folder.empty());
  // Finding a new file through the returned folder shows it is the same folder, without comparing
  // the strings.
  Write("probe.txt", "");
  EXPECT_TRUE(platform::OrdinaryFileExists(folder + platform::kPathSeparator + "probe.txt"));
  EXPECT_EQ(WorkingFolder(Path("no-such.exe")), "");
}

// Nothing is started for a value that names nothing to start, and each
// entry's mistake is said once: again only when it changes, or once the
// entry has started in between.
TEST_F(Launch, AMistakeIsSkippedAndSaidOnce) {
  const std::string spaced = Path("Program Files") + platform::kPathSeparator + "app.exe";
  // A name of kLongestPath characters inside the sandbox is past the limit.
  const std::string cut = Path(std::string(platform::kLongestPath, 'x'));
  // The quote is never closed, so "tool.exe -x" becomes the whole file name.
  const std::string quoted = "\"" + Path("tool.exe") + " -x";
  const struct {
    std::string value;
    std::string why;
  } cases[] = {
      {Path("missing.exe"), "no file " + Path("missing.exe")},
      {spaced, "no file " + Path("Program")},
      {folder_, folder_ + " is a folder"},
      {quoted, "no file " + Path("tool.exe") + " -x"},
      {"jobs" + std::string(1, platform::kPathSeparator) + "ok.sh",
       "no file jobs" + std::string(1, platform::kPathSeparator) +
           "ok.sh: a relative name is looked up in the folder velmoran was started in"},
      {"~/jobs/ok.sh", "no file ~/jobs/ok.sh: ~ is not expanded"},
      {cut, "longer than " + std::to_string(platform::kLongestPath - 1) +
                " characters: velmoran reads no more of it"},
  };
  for (const auto& c : cases) {
    // Three calls stand for three minutes, and only one line may result from them.
    for (int minute = 0; minute < 3; ++minute) LaunchEntry("1", c.value);
    EXPECT_EQ(LogMessages().back(),
              "Unstartable " + c.value + " (" + c.why + "; velmoran-check says more)");
  }
  EXPECT_TRUE(Launches().empty());
  // Each of the seven cases changes the value, so each logs once, giving seven lines.
  EXPECT_EQ(LogMessages().size(), std::size(cases)) << "one line each";
  LaunchEntry("1", Path("tool.exe"));
  LaunchEntry("1", cases[0].value);
  // A start in between lets the first mistake be said again, so a Started line and an Unstartable
  // line are added.
  EXPECT_EQ(LogMessages().size(), std::size(cases) + 2) << "said again after a start";
}

TEST_F(Launch, AnUnclosedQuoteQuotesTheRest) {
  // Nothing follows the unclosed quote, so the whole rest is the file.
  IniWrite("1", "Program", "\"" + Path("tool.exe"));
  LaunchEntry("1", IniReadPath("1", "Program"));
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0].file, Path("tool.exe"));
}

TEST_F(Launch, AFullyQuotedPathWithABlankLosesItsQuotesAndIsSplit) {
  Write("my tool.exe", "x");
  // The file named "my" exists, so the launch of the split's file is recorded.
  Write("my", "x");  // the shorter name the split leaves
  IniWrite("1", "Program", "\"" + Path("my tool.exe") + "\"");
  LaunchEntry("1", IniReadPath("1", "Program"));
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0].file, Path("my"));
  EXPECT_EQ(Launches()[0].arguments, "tool.exe");
}

TEST_F(Launch, AFailedLaunchIsLoggedAsFailedWithItsReason) {
  IniWrite("1", "Program", Path("tool.exe") + " -x");
  // The launch is still recorded, but the log holds only the Failed line with the given reason.
  SetLaunchResult({false, "file not found"});
  LaunchEntry("1", IniReadPath("1", "Program"));
  ASSERT_EQ(Launches().size(), 1u);
  const std::string log = Read("velmoran.log");
  const std::string line = "Failed " + Path("tool.exe") + " -x (file not found)";
  EXPECT_EQ(log, platform::FormatDateTime(platform::Now()) + " " + line + platform::kLineEnd);
}

TEST_F(Launch, VelmoranNeverStartsItself) {
  // A file named velmoran with the platform's executable extension is put in the sandbox folder
  // and named as the Program.
  Write("velmoran" + std::string(platform::kExecutableExtension), "x");
  const std::string self = Path("velmoran" + std::string(platform::kExecutableExtension));
  IniWrite("1", "Program", self);
  LaunchEntry("1", IniReadPath("1", "Program"));
  EXPECT_TRUE(Launches().empty());
  EXPECT_EQ(Read("velmoran.log"), platform::FormatDateTime(platform::Now()) + " Failed " + self +
                                      " (velmoran does not start itself)" + platform::kLineEnd);
}

TEST_F(Launch, AProgramPathLongerThan254CharactersIsReadWhole) {
  // 258 characters: past the old cut, within what any system allows.
  const std::string folder = std::string(60, 'f');
  std::filesystem::create_directory(Path(folder));
  // 258 less the folder path, one separator and ".exe" leaves the stem, so the whole name comes to
  // 258. The ASSERT below guards that arithmetic.
  const std::size_t stem = 258 - Path(folder).size() - 1 - 4;
  const std::string file =
      Path(folder) + platform::kPathSeparator + std::string(stem, 'n') + ".exe";
  ASSERT_EQ(file.size(), 258u);
  std::ofstream(file) << "x";
  IniWrite("1", "Program", file + " -q");
  LaunchEntry("1", IniReadPath("1", "Program"));
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0].file, file);
  EXPECT_EQ(Read("velmoran.log"), Logged(file + " -q"));
}

}  // namespace
