// Output=: a program's standard output and error go to a file of the
// user's, after a header line for each run, and the Ended text of a run
// that ends badly follows its output.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/launch_entry.h"
#include "launcher/started_programs.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "settings/ini.h"
#include "settings/schema.h"
#include "support/sandbox.h"

namespace {

class Output : public Sandbox {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    Write("job.exe", "x");
    // A program on either system: executable here, an .exe there.
    std::filesystem::permissions(Path("job.exe"), std::filesystem::perms::owner_all);
    Write("notes.txt", "a document");
  }
  void Settings(const std::string& program, const std::string& output) {
    Write("velmoran.ini", "[velmoran]\nLogFile=" + Path("velmoran.log") + "\n[1]\nOutput=" +
                              output + "\nProgram=" + program + "\n");
  }
  void Launch() { LaunchEntry("1", IniReadPath("1", "Program")); }
  std::string Header(const std::string& value) {
    return "--- " + platform::FormatDateTime(platform::Now()) + " Started " + value +
           platform::kLineEnd;
  }
};

TEST_F(Output, GoesToTheFileNamedFromTheSettingsFilesFolder) {
  Settings(Path("job.exe") + " -x", "out.txt");
  Launch();
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0].output, Path("out.txt"));
  EXPECT_EQ(Launches()[0].arguments, "-x");
  EXPECT_EQ(Read("out.txt"), Header(Path("job.exe") + " -x"));
  platform::ProcessEnd end;
  end.code = 3;
  EndProcess(1, end);
  ReportEnds();
  const std::string ended = "--- " + platform::FormatDateTime(platform::Now()) + " Ended " +
                            Path("job.exe") + " -x (exit code 3 after 0 s)" + platform::kLineEnd;
  EXPECT_EQ(Read("out.txt"), Header(Path("job.exe") + " -x") + ended);
}

// Past 1 MiB the file is moved aside before the next run's header.
TEST_F(Output, AFullFileIsMovedAsideBeforeTheStart) {
  Settings(Path("job.exe"), "out.txt");
  const std::string full(kOutputLimit, 'x');
  Write("out.txt", full);
  Launch();
  EXPECT_EQ(Read("out.txt.1"), full);
  EXPECT_EQ(Read("out.txt"), Header(Path("job.exe")));
}

// A file that does not take the header starts nothing: who asked for the
// output never loses it silently.
TEST_F(Output, AFileThatCannotBeWrittenStartsNothing) {
  std::filesystem::create_directories(Path("out.txt"));
  Settings(Path("job.exe"), "out.txt");
  Launch();
  EXPECT_TRUE(Launches().empty());
  EXPECT_EQ(LogMessages().back(),
            "Failed " + Path("job.exe") + " (its Output " + Path("out.txt") + " cannot be written)");
}

// A document's program is the system's: it is opened as without Output,
// and that is said once.
TEST_F(Output, ADocumentIsOpenedWithoutIt) {
  Settings(Path("notes.txt"), "out.txt");
  Launch();
  Launch();
  ASSERT_EQ(Launches().size(), 2u);
  EXPECT_EQ(Launches()[0].output, "");
  EXPECT_EQ(Launches()[0].verb, "Open");
  EXPECT_FALSE(Exists("out.txt"));
  const std::vector<std::string> lines = LogMessages();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Unkept " + Path("out.txt") + " (" + Path("notes.txt") +
                          " is a document: the program that opens it keeps its own output)");
}

}  // namespace
