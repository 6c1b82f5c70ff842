// The real launch: a program we may execute is spawned directly, in the
// folder given, in a session of its own, with its arguments taken literally.
#include "platform/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/posix/children.h"
#include "support/sandbox.h"

namespace {

class Spawn : public Sandbox {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    Write("record.sh",
          "#!/bin/sh\n"
          "out=\"$(dirname \"$0\")/record.out\"\n"
          "{ for a in \"$@\"; do echo \"arg:$a\"; done\n"
          "  echo \"cwd:$(pwd)\"\n"
          "  echo \"sid:$(cut -d' ' -f6 /proc/$$/stat)\"; } > \"$out.tmp\"\n"
          "mv \"$out.tmp\" \"$out\"\n");
    chmod(Path("record.sh").c_str(), 0755);
  }
  // Waits for the helper's record, then reaps it as the program's loop would.
  std::string Record() {
    for (int i = 0; i < 500 && !Exists("record.out"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    return Read("record.out");
  }
};

TEST_F(Spawn, StartsTheProgramWithLiteralWordsInItsFolder) {
  std::filesystem::create_directory(Path("elsewhere"));
  const platform::LaunchResult rc = platform::SystemShellExecuteA(
      nullptr, "Open", Path("record.sh").c_str(), "one 'two words' $HOME;id `id` *",
      Path("elsewhere").c_str(), 6);
  EXPECT_TRUE(rc.started) << rc.why;
  const std::string expected =
      "arg:one\narg:two words\narg:$HOME;id\narg:`id`\narg:*\ncwd:" + Path("elsewhere") + "\nsid:";
  const std::string record = Record();
  EXPECT_EQ(record.substr(0, expected.size()), expected);
  EXPECT_NE(record.substr(expected.size()), std::to_string(getsid(0)) + "\n")
      << "the program must run in a session of its own";
}

TEST_F(Spawn, ARelativeNameIsFoundInOurFolderNotTheChilds) {
  std::filesystem::create_directory(Path("sub"));
  const std::string saved = std::filesystem::current_path().string();
  std::filesystem::current_path(folder_);
  platform::SystemShellExecuteA(nullptr, "Open", "record.sh", nullptr, Path("sub").c_str(), 6);
  std::filesystem::current_path(saved);
  const std::string expected = "cwd:" + Path("sub") + "\n";
  EXPECT_EQ(Record().substr(0, expected.size()), expected);
}

TEST_F(Spawn, AnExecutableScriptWithoutAHashBangLineRunsInTheShell) {
  Write("plain.sh",
        "out=\"$(dirname \"$0\")/record.out\"\n"
        "for a in \"$@\"; do echo \"arg:$a\"; done > \"$out.tmp\"\n"
        "mv \"$out.tmp\" \"$out\"\n");
  chmod(Path("plain.sh").c_str(), 0755);
  const platform::LaunchResult rc = platform::SystemShellExecuteA(
      nullptr, "Open", Path("plain.sh").c_str(), "'two words' $HOME", nullptr, 6);
  EXPECT_TRUE(rc.started) << rc.why;
  EXPECT_EQ(Record(), "arg:two words\narg:$HOME\n");
}

TEST_F(Spawn, AFailureSaysWhy) {
  // A document with no opener on the PATH cannot be opened.
  Write("notes.txt", "text");
  const char* saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  setenv("PATH", folder_.c_str(), 1);
  const platform::LaunchResult rc = platform::SystemShellExecuteA(
      nullptr, "Open", Path("notes.txt").c_str(), nullptr, nullptr, 6);
  setenv("PATH", path.c_str(), 1);
  EXPECT_FALSE(rc.started);
  EXPECT_EQ(rc.why, "no program to open it: xdg-open not found");
}

struct EndCase {
  const char* name;
  const char* script;
  std::uint32_t code;
  const char* signal;
};

class Ends : public Spawn, public ::testing::WithParamInterface<EndCase> {};

// A started program's end is kept, with its code or signal and how long it
// ran, until it is let go of; a program that still runs has none.
TEST_P(Ends, AreKeptUntilLetGo) {
  Write("end.sh", GetParam().script);
  chmod(Path("end.sh").c_str(), 0755);
  const platform::LaunchResult rc =
      platform::SystemShellExecuteA(nullptr, "Open", Path("end.sh").c_str(), nullptr, nullptr, 6);
  ASSERT_TRUE(rc.started) << rc.why;
  ASSERT_NE(rc.process, 0u);
  platform::ProcessEnd end;
  for (int i = 0; i < 500 && !(end = platform::SystemPollProcess(rc.process)).ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(end.ended);
  EXPECT_EQ(end.code, GetParam().code);
  EXPECT_EQ(end.signal, GetParam().signal);
  EXPECT_GE(end.ran_ms, 0);
  EXPECT_LT(end.ran_ms, 5000);
  platform::SystemForgetProcess(rc.process);
  EXPECT_FALSE(platform::SystemPollProcess(rc.process).ended) << "let go of";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Ends,
    ::testing::Values(EndCase{"exit_0", "#!/bin/sh\nexit 0\n", 0, ""},
                      EndCase{"exit_3", "#!/bin/sh\nexit 3\n", 3, ""},
                      EndCase{"sigsegv", "#!/bin/sh\nulimit -c 0\nkill -SEGV $$\n", 0, "SIGSEGV"},
                      EndCase{"sigterm", "#!/bin/sh\nkill -TERM $$\n", 0, "SIGTERM"}),
    ByCaseName());

TEST_F(Spawn, AProgramThatRunsHasNoEnd) {
  Write("sleeper.sh", "#!/bin/sh\nexec sleep 30\n");
  chmod(Path("sleeper.sh").c_str(), 0755);
  const platform::LaunchResult rc = platform::SystemShellExecuteA(
      nullptr, "Open", Path("sleeper.sh").c_str(), nullptr, nullptr, 6);
  ASSERT_TRUE(rc.started) << rc.why;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(platform::SystemPollProcess(rc.process).ended);
  kill(platform::PidOf(rc.process), SIGKILL);
  platform::ProcessEnd end;
  for (int i = 0; i < 500 && !(end = platform::SystemPollProcess(rc.process)).ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(end.signal, "SIGKILL");
  platform::SystemForgetProcess(rc.process);
}

}  // namespace

// A pid comes back once its child is collected, and may be given to the
// next start while the first one's end is still followed: each start keeps
// its own end, and letting go of one never touches the other.
TEST(Children, TwoStartsThatShareAPidEachKeepTheirOwnEnd) {
  const pid_t pid = (1 << 22) + 1;  // above the kernel's highest pid: no real child
  const platform::ProcessId first = platform::AdoptChild(pid);
  platform::RecordEnd(pid, 5 << 8);
  const platform::ProcessId second = platform::AdoptChild(pid);
  EXPECT_NE(first, second);
  EXPECT_FALSE(platform::SystemPollProcess(second).ended) << "the second still runs";
  EXPECT_EQ(platform::PidOf(second), pid);
  platform::RecordEnd(pid, 7 << 8);
  EXPECT_EQ(platform::SystemPollProcess(first).code, 5u);
  platform::SystemForgetProcess(first);
  const platform::ProcessEnd end = platform::SystemPollProcess(second);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(end.code, 7u);
  platform::SystemForgetProcess(second);
  EXPECT_FALSE(platform::SystemPollProcess(second).ended);
}
