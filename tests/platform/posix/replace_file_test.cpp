// The writer's new file: what it takes of the old one (mode, ACL) and of
// nothing (the user's alone), and where it cannot be made.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>

#include <filesystem>
#include <fstream>

#include "app/refusals.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/file_size_limit.h"
#include "platform/profile.h"
#include "support/sandbox.h"

namespace {

class ReplaceFile : public Sandbox {
 protected:
  bool Set(const std::string& file, const char* value) {
    return platform::WritePrivateProfileStringA("s", "k", value, file.c_str());
  }
};

// It will hold command lines, as a crontab does: the user's alone, whatever
// the umask.
TEST_F(ReplaceFile, ANewFileIsTheUsersAlone) {
  const mode_t mask = umask(0);
  ASSERT_TRUE(Set(Path("p.ini"), "v"));
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(Path("p.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A folder's default ACL does not reach a file velmoran rewrites: the file
// keeps its own permissions, here none beyond its mode.
TEST_F(ReplaceFile, ARewriteKeepsTheFilesOwnAccessList) {
  std::filesystem::create_directory(Path("shared"));
  const std::string file = Path("shared") + "/p.ini";
  ASSERT_TRUE(Set(file, "v"));
  // A default ACL: user 54321 may write whatever is made in the folder.
  const unsigned char acl[] = {2,    0,    0,    0,    1,    0,    7,    0,    0xff, 0xff, 0xff,
                               0xff, 2,    0,    7,    0,    0x31, 0xd4, 0,    0,    4,    0,
                               5,    0,    0xff, 0xff, 0xff, 0xff, 0x10, 0,    7,    0,    0xff,
                               0xff, 0xff, 0xff, 0x20, 0,    5,    0,    0xff, 0xff, 0xff, 0xff};
  if (setxattr(Path("shared").c_str(), "system.posix_acl_default", acl, sizeof acl, 0) != 0) {
    GTEST_SKIP() << "no default ACLs here: " << std::strerror(errno);
  }
  ASSERT_TRUE(Set(file, "w"));
  EXPECT_LT(getxattr(file.c_str(), "system.posix_acl_access", nullptr, 0), 0)
      << "the rewritten file took the folder's default ACL";
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(ReplaceFile, KeepsPermissionsAndLeavesNoTemporaryFile) {
  Write("p.ini", "[s]\nk=1\n");
  chmod(Path("p.ini").c_str(), 0600);
  ASSERT_TRUE(Set(Path("p.ini"), "2"));
  struct stat st {};
  ASSERT_EQ(stat(Path("p.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Read("p.ini"), "[s]\nk=2\n");
  EXPECT_EQ(FileCount(), 1);
}

// A folder where no new file can be made: the file is left as it is, not
// rewritten in place.
// Root makes files in any folder, so as root (CI runs as root) the write is
// made by a child that has become nobody, the owner of the folder and file.
TEST_F(ReplaceFile, AClosedFolderLeavesTheFileAlone) {
  std::filesystem::create_directory(Path("closed"));
  Write("closed/p.ini", "[s]\nk=1\n");
  const bool root = geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root) {
    ASSERT_EQ(chown(Path("closed").c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(Path("closed/p.ini").c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod(Path("closed").c_str(), 0555), 0);
  bool written = true;
  if (root) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped =
          setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
      _exit(!dropped ? 2 : Set(Path("closed/p.ini"), "2") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
    written = WEXITSTATUS(status) == 1;
  } else {
    written = Set(Path("closed/p.ini"), "2");
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(Read("closed/p.ini"), "[s]\nk=1\n");
  chmod(Path("closed").c_str(), 0755);
}

// The write happens in the folder held open, by names within it: a folder
// renamed away after the walk, and another put in its place, leave the new
// one untouched; and a name that now holds another file than the one read
// is not replaced.
TEST_F(ReplaceFile, WritesInTheFolderHeldNotByName) {
  namespace fs = std::filesystem;
  fs::create_directory(Path("a"));
  Write("a/p.ini", "[s]\nk=1\n");
  struct stat old {};
  ASSERT_EQ(stat(Path("a/p.ini").c_str(), &old), 0);
  const int dir = open(Path("a").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  fs::rename(Path("a"), Path("b"));
  fs::create_directory(Path("a"));
  Write("a/p.ini", "[s]\nk=theirs\n");
  const platform::WriteTarget target{dir, "p.ini", Path("a/p.ini")};
  struct stat written {};
  EXPECT_EQ(platform::ReplaceFile(target, "[s]\nk=2\n", &old, &written), platform::Outcome::kDone);
  EXPECT_EQ(Read("b/p.ini"), "[s]\nk=2\n");
  EXPECT_EQ(Read("a/p.ini"), "[s]\nk=theirs\n");

  // The name in the held folder now holds another file than the one read.
  ASSERT_EQ(std::remove(Path("b/p.ini").c_str()), 0);
  Write("b/p.ini", "[s]\nk=other\n");
  EXPECT_EQ(platform::ReplaceFile(target, "[s]\nk=3\n", &old, &written),
            platform::Outcome::kChanged);
  EXPECT_EQ(Read("b/p.ini"), "[s]\nk=other\n");
  close(dir);
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("b")), fs::directory_iterator()), 1)
      << "a temporary file was left behind";
}

}  // namespace
