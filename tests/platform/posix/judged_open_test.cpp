// The walk to a settings file, one name at a time from the root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/posix/trust.h"
#include "support/sandbox.h"

namespace {

// The walk to a settings file follows the user's own links as the kernel
// would, one name at a time: no root needed, as every link is the user's.
struct WalkCase {
  const char* name;
  const char* path;  // inside the sandbox; "" for no file at the end
  bool opens;
};

class PathWalk : public Sandbox, public ::testing::WithParamInterface<WalkCase> {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    namespace fs = std::filesystem;
    fs::create_directories(Path("real/deep"));
    Write("real/deep/f.ini", "ok");
    fs::create_symlink("../real/deep", Path("real/up"));      // relative, with ..
    fs::create_symlink(Path("real/deep"), Path("absolute"));  // absolute
    fs::create_symlink("absolute", Path("chained"));          // a link to a link
    fs::create_symlink("loop-b", Path("loop-a"));             // a loop
    fs::create_symlink("loop-a", Path("loop-b"));
    fs::create_symlink("nowhere", Path("dangling"));  // dangling
  }
};

TEST_P(PathWalk, FollowsTheUsersOwnLinksAsTheKernelDoes) {
  platform::Refusal link;
  const int fd = platform::OpenJudged(Path(GetParam().path), O_RDONLY, link, nullptr);
  EXPECT_FALSE(link) << "every link is the user's";
  EXPECT_EQ(fd >= 0, GetParam().opens) << std::strerror(errno);
  if (fd >= 0) {
    char bytes[8] = {};
    EXPECT_EQ(read(fd, bytes, sizeof bytes), 2);
    EXPECT_STREQ(bytes, "ok");
    close(fd);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathWalk,
    ::testing::Values(WalkCase{"plain", "real/deep/f.ini", true},
                      WalkCase{"relative_link_with_dotdot", "real/up/f.ini", true},
                      WalkCase{"absolute_link", "absolute/f.ini", true},
                      WalkCase{"chained_links", "chained/f.ini", true},
                      WalkCase{"dotdot_in_the_path", "real/deep/../deep/f.ini", true},
                      WalkCase{"a_loop", "loop-a/f.ini", false},
                      WalkCase{"dangling_in_mid_path", "dangling/f.ini", false}),
    ByCaseName());

}  // namespace
