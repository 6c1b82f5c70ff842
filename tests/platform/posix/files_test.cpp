#include "platform/files.h"

#include <gtest/gtest.h>

#include <unistd.h>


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

TEST_F(Files, SameFileFollowsLinks) {
  Write("a", "x");
  Write("b", "x");
  ASSERT_EQ(symlink(Path("a").c_str(), Path("link").c_str()), 0);
  EXPECT_TRUE(platform::SameFile(Path("a"), Path("link")));
  EXPECT_FALSE(platform::SameFile(Path("a"), Path("b")));
  EXPECT_FALSE(platform::SameFile(Path("a"), Path("missing")));
}

}  // namespace
