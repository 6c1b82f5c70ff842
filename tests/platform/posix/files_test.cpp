#include "platform/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/posix/file_size_limit.h"
#include "support/sandbox.h"

namespace {

using Files = Sandbox;

// A file size limit makes the write short, as a nearly full disk does.
TEST_F(Files, AShortAppendIsCutBackOff) {
  platform::AppendToFile(Path("run.log"), "first line\n");
  {
    const FileSizeLimit full_disk(16);
    platform::AppendToFile(Path("run.log"), "a line far too long for the room\n");
  }
  EXPECT_EQ(Read("run.log"), "first line\n");
  platform::AppendToFile(Path("run.log"), "next\n");
  EXPECT_EQ(Read("run.log"), "first line\nnext\n");
}

// The log carries whole command lines: a new one is the user's alone,
// whatever the umask.
TEST_F(Files, ANewLogIsTheUsersAlone) {
  const mode_t mask = umask(0);
  const bool landed = platform::AppendToFile(Path("new.log"), "a line\n");
  umask(mask);
  ASSERT_TRUE(landed);
  struct stat st {};
  ASSERT_EQ(stat(Path("new.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A log with a second name may be any file of the user's that someone
// linked where hard links are not protected: not written.
TEST_F(Files, ALogWithASecondNameIsNotWritten) {
  Write("private.txt", "mine\n");
  ASSERT_EQ(link(Path("private.txt").c_str(), Path("run.log").c_str()), 0);
  ::testing::internal::CaptureStderr();
  const bool landed = platform::AppendToFile(Path("run.log"), "a line\n");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(landed);
  EXPECT_EQ(Read("private.txt"), "mine\n");
  EXPECT_NE(said.find("more than one name"), std::string::npos) << said;
}

// The log's own folder is judged as a settings file's is: a folder others
// may write (not sticky) lets them put any file of the user's in the log's
// place, so nothing is appended there, and nothing is made.
TEST_F(Files, ALogIsWrittenOnlyInAFolderNoOtherAccountMayChange) {
  const struct {
    mode_t mode;
    bool written;
  } cases[] = {{0700, true}, {0755, true}, {01777, true}, {0777, false}, {0703, false}};
  for (const auto& c : cases) {
    const std::string folder = Path("logs-" + std::to_string(c.mode));
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
    ::testing::internal::CaptureStderr();
    const bool landed = platform::AppendToFile(folder + "/run.log", "a line\n");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(landed, c.written) << std::oct << c.mode;
    EXPECT_EQ(access((folder + "/run.log").c_str(), F_OK) == 0, c.written) << std::oct << c.mode;
    if (!c.written) EXPECT_NE(said.find("its folder"), std::string::npos) << said;
  }
}

TEST_F(Files, SameFileFollowsLinks) {
  Write("a", "x");
  Write("b", "x");
  ASSERT_EQ(symlink(Path("a").c_str(), Path("link").c_str()), 0);
  EXPECT_TRUE(platform::SameFile(Path("a"), Path("link")));
  EXPECT_FALSE(platform::SameFile(Path("a"), Path("b")));
  EXPECT_FALSE(platform::SameFile(Path("a"), Path("missing")));
}

// Where the log must not be written, each with the one line standard error
// gets. Nothing is written into any of them, and a second line says nothing
// more.
struct LogTargetCase {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* says;
  const char* file = "target";
};

void PrintTo(const LogTargetCase& c, std::ostream* os) { *os << c.name; }

class LogTargets : public Sandbox, public ::testing::WithParamInterface<LogTargetCase> {};

TEST_P(LogTargets, AreRefusedWithOneLine) {
  const LogTargetCase& c = GetParam();
  const std::string path = Path(c.file);
  c.make(path);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(platform::AppendToFile(path, "secret line\n"));
  EXPECT_FALSE(platform::AppendToFile(path, "secret line\n"));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "velmoran: not writing the log " + path + ": " + c.says + "\n");
}

int Bound(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogTargets,
    ::testing::Values(LogTargetCase{"a folder",
                                    [](const std::string& p) { mkdir(p.c_str(), 0700); },
                                    "Is a directory"},
                      LogTargetCase{"a FIFO with no reader",
                                    [](const std::string& p) { mkfifo(p.c_str(), 0600); },
                                    "No such device or address"},
                      LogTargetCase{"a FIFO someone reads",
                                    [](const std::string& p) {
                                      mkfifo(p.c_str(), 0600);
                                      open(p.c_str(),
                                           O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // held open
                                    },
                                    "it is not a regular file"},
                      LogTargetCase{"a socket", [](const std::string& p) { Bound(p); },
                                    "No such device or address"},
                      LogTargetCase{"a file in a missing folder", [](const std::string&) {},
                                    "No such file or directory", "missing/target"}),
    ByCaseName());

// A file another account owns, and a link another account owns: needs root
// to give them away.
TEST_F(Files, AnotherAccountsFileOrLinkIsNotWrittenInto) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another account needs root";
  Write("theirs.log", "");
  ASSERT_EQ(chown(Path("theirs.log").c_str(), 65534, 65534), 0);
  Write("mine.log", "");
  ASSERT_EQ(symlink(Path("mine.log").c_str(), Path("their-link.log").c_str()), 0);
  ASSERT_EQ(lchown(Path("their-link.log").c_str(), 65534, 65534), 0);
  ::testing::internal::CaptureStderr();
  const bool theirs = platform::AppendToFile(Path("theirs.log"), "x\n");
  const bool through = platform::AppendToFile(Path("their-link.log"), "x\n");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(theirs);
  EXPECT_FALSE(through);
  EXPECT_EQ(Read("mine.log"), "");
  EXPECT_NE(said.find("another account owns it"), std::string::npos) << said;
  EXPECT_NE(said.find("a link owned by another user"), std::string::npos) << said;
}

}  // namespace
