#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <unistd.h>

#include <csignal>

#include "support/sandbox.h"

namespace {

using Files = Sandbox;

// A file size limit makes the write short, as a nearly full disk does.
TEST_F(Files, AShortAppendIsCutBackOff) {
  platform::AppendToFile(Path("run.log"), "first line\n");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  tight.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  platform::AppendToFile(Path("run.log"), "a line far too long for the room\n");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(Read("run.log"), "first line\n");
  platform::AppendToFile(Path("run.log"), "next\n");
  EXPECT_EQ(Read("run.log"), "first line\nnext\n");
}

TEST_F(Files, SameFileFollowsLinks) {
  Write("a", "x");
  Write("b", "x");
  ASSERT_EQ(symlink(Path("a").c_str(), Path("link").c_str()), 0);
  EXPECT_TRUE(platform::SameFile(Path("a"), Path("link")));
  EXPECT_FALSE(platform::SameFile(Path("a"), Path("b")));
  EXPECT_FALSE(platform::SameFile(Path("a"), Path("missing")));
}

}  // namespace
