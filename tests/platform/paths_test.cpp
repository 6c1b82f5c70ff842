/*
 * Checks the platform path helpers against a table: each case splits one path into file name,
 * folder and root, and JoinPath must put exactly one separator between folder and name.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
  const char* path;
  const char* file_name;
  const char* folder;
  const char* root;
};

// Names each parameterized case by its path in the test output.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.path; }

class PathRules : public ::testing::TestWithParam<PathCase> {};

// "/" separates on every platform; each platform's own cases follow in its
// folder.
TEST_P(PathRules, SplitAPath) {
  const PathCase& c = GetParam();
  EXPECT_EQ(platform::FileNameOf(c.path), c.file_name);
  EXPECT_EQ(platform::FolderOf(c.path), c.folder);
  EXPECT_EQ(platform::RootOf(c.path), c.root);
}

// A trailing slash gives an empty file name and a folder without it, so "/opt/v/" yields "" and
// "/opt/v"; the bare root is its own folder.
INSTANTIATE_TEST_SUITE_P(Table, PathRules,
                         ::testing::Values(PathCase{"/opt/v/velmoran", "velmoran", "/opt/v", "/"},
                                           PathCase{"/velmoran", "velmoran", "/", "/"},
                                           PathCase{"/", "", "/", "/"},
                                           PathCase{"velmoran", "velmoran", "", ""},
                                           PathCase{"sub/velmoran", "velmoran", "sub", ""},
                                           PathCase{"/opt/v/", "", "/opt/v", "/"},
                                           PathCase{"", "", "", ""}));

TEST(JoinPath, OneSeparatorBetweenFolderAndName) {
  EXPECT_EQ(platform::JoinPath("", "a.ini"), "a.ini");
  EXPECT_EQ(platform::JoinPath("/", "a.ini"), "/a.ini");
  EXPECT_EQ(platform::JoinPath("/opt/", "a.ini"), "/opt/a.ini");
  EXPECT_EQ(platform::JoinPath("/opt", "a.ini"),
            std::string("/opt") + platform::kPathSeparator + "a.ini");
}

}  // namespace
