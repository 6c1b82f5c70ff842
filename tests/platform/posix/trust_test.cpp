// Whose settings file it is: the rule, as a table of owners, modes and
// links, for a user 1000 whose private group is 1000.
#include "platform/posix/trust.h"

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace {

constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 1001;
constexpr gid_t kPrivate = 1000;
constexpr gid_t kShared = 100;

struct Node {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

struct TrustCase {
  const char* name;
  Node file;
  Node folder;
  int link_owner;  // -1: no link
  platform::RefusalCode refusal;
};

const Node kHome = {S_IFDIR | 0755, kUser, kPrivate};

const TrustCase kCases[] = {
    {"own 600", {S_IFREG | 0600, kUser, kPrivate}, kHome, -1, platform::RefusalCode::kNone},
    {"own 644", {S_IFREG | 0644, kUser, kPrivate}, kHome, -1, platform::RefusalCode::kNone},
    {"own 664 in the private group",
     {S_IFREG | 0664, kUser, kPrivate},
     kHome,
     -1,
     platform::RefusalCode::kNone},
    {"own 664 in a shared group",
     {S_IFREG | 0664, kUser, kShared},
     kHome,
     -1,
     platform::RefusalCode::kGroupWrites},
    {"own 666", {S_IFREG | 0666, kUser, kPrivate}, kHome, -1, platform::RefusalCode::kAnyoneWrites},
    {"root's 644",
     {S_IFREG | 0644, 0, 0},
     {S_IFDIR | 0755, 0, 0},
     -1,
     platform::RefusalCode::kNone},
    {"another user's 644",
     {S_IFREG | 0644, kOther, kShared},
     kHome,
     -1,
     platform::RefusalCode::kForeignOwner},
    {"a folder anyone may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0777, 0, 0},
     -1,
     platform::RefusalCode::kOthersWriteFolder},
    {"a sticky folder anyone may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 01777, 0, 0},
     -1,
     platform::RefusalCode::kNone},
    {"a folder its private group may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0775, kUser, kPrivate},
     -1,
     platform::RefusalCode::kNone},
    {"a folder a shared group may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0775, kUser, kShared},
     -1,
     platform::RefusalCode::kOthersWriteFolder},
    {"a folder another user owns",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0755, kOther, kShared},
     -1,
     platform::RefusalCode::kForeignFolder},
    {"through the user's own link",
     {S_IFREG | 0644, kUser, kPrivate},
     kHome,
     kUser,
     platform::RefusalCode::kNone},
    {"through root's link",
     {S_IFREG | 0644, kUser, kPrivate},
     kHome,
     0,
     platform::RefusalCode::kNone},
    {"through another user's link",
     {S_IFREG | 0644, kUser, kPrivate},
     kHome,
     kOther,
     platform::RefusalCode::kForeignLink},
    {"another user's file through their link",
     {S_IFREG | 0644, kOther, kShared},
     {S_IFDIR | 01777, 0, 0},
     kOther,
     platform::RefusalCode::kForeignLink},
    {"a folder in its place",
     {S_IFDIR | 0755, kUser, kPrivate},
     kHome,
     -1,
     platform::RefusalCode::kFolder},
    {"a pipe in its place",
     {S_IFIFO | 0600, kUser, kPrivate},
     kHome,
     -1,
     platform::RefusalCode::kNotRegular},
};

void PrintTo(const TrustCase& c, std::ostream* os) { *os << c.name; }

struct stat StatOf(const Node& node) {
  struct stat st {};
  st.st_mode = node.mode;
  st.st_uid = node.owner;
  st.st_gid = node.group;
  return st;
}

class Trust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(Trust, RefusesWhatAnotherAccountCouldHaveWritten) {
  const TrustCase& c = GetParam();
  const struct stat file = StatOf(c.file);
  const struct stat folder = StatOf(c.folder);
  struct stat link = StatOf({S_IFLNK | 0777, static_cast<uid_t>(c.link_owner), kShared});
  const platform::Asker asker{kUser, kPrivate};
  EXPECT_EQ(platform::Distrust(file, folder, c.link_owner < 0 ? nullptr : &link, asker).code,
            c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Table, Trust, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TrustCase>& info) {
                           return CaseName(info.param.name);
                         });

TEST(Trust, AUserWithoutAPrivateGroupTrustsNoGroupWrite) {
  const struct stat file = StatOf({S_IFREG | 0664, kUser, kPrivate});
  const platform::Asker asker{kUser, static_cast<gid_t>(-1)};
  EXPECT_EQ(platform::Distrust(file, StatOf(kHome), nullptr, asker).code,
            platform::RefusalCode::kGroupWrites);
}

}  // namespace

namespace {

// A second name for the file, as cron refuses it.
TEST(Trust, AFileWithAnotherNameIsRefused) {
  const platform::Asker asker{kUser, kPrivate};
  struct stat file = StatOf({S_IFREG | 0644, kUser, kPrivate});
  file.st_nlink = 1;
  EXPECT_FALSE(platform::Distrust(file, StatOf(kHome), nullptr, asker));
  file.st_nlink = 2;
  EXPECT_EQ(platform::Distrust(file, StatOf(kHome), nullptr, asker).code,
            platform::RefusalCode::kManyLinks);
}

}  // namespace
