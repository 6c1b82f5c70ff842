// Whose settings file it is: the rule, as a table of owners, modes and
// links, for a user 1000 whose private group is 1000.
#include "platform/posix/trust.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "support/sandbox.h"

namespace {

// kUser asks, with kPrivate as its private group; kOther is any other account and kShared a group
// that is not the user's private one.
constexpr uid_t kUser = 1000;
constexpr uid_t kOther = 1001;
constexpr gid_t kPrivate = 1000;
constexpr gid_t kShared = 100;

// One file-system node as a table row gives it; StatOf turns it into the Permissions that Distrust
// judges.
struct Node {
  mode_t mode;
  uid_t owner;
  gid_t group;
  std::string acl = "";  // as the kernel stores it; "" for none
};

// An ACL in the kernel's layout from its entries: tag, permissions, id.
struct AclEntry {
  unsigned tag;
  unsigned perm;
  std::uint32_t id;
};
// Tag values for the entries; Acl writes each into the first byte of its entry.
enum : unsigned {
  kUserObj = 1,
  kNamedUser = 2,
  kGroupObj = 4,
  kNamedGroup = 8,
  kMask = 16,
  kOtherEntry = 32
};

// Puts a fixed four-byte header first, then one 8-byte entry per AclEntry in the order given; an
// empty list gives the header alone.
std::string Acl(std::initializer_list<AclEntry> entries) {
  std::string bytes = {2, 0, 0, 0};
  for (const AclEntry& e : entries) {
    // Tag and perm take two bytes each, with a zero high byte; the id takes four bytes, low byte
    // first, so id 1001 becomes E9 03 00 00.
    const unsigned char entry[8] = {
        static_cast<unsigned char>(e.tag),      0,
        static_cast<unsigned char>(e.perm),     0,
        static_cast<unsigned char>(e.id),       static_cast<unsigned char>(e.id >> 8),
        static_cast<unsigned char>(e.id >> 16), static_cast<unsigned char>(e.id >> 24)};
    bytes.append(reinterpret_cast<const char*>(entry), sizeof entry);
  }
  return bytes;
}

// "-rw-rw-r--+": the owner, the private group reading, and one more entry,
// within a mask.
std::string AclWith(AclEntry extra, unsigned mask) {
  // The extra entry sits between the owner and group entries; the entries that name no one carry
  // id 0.
  return Acl({{kUserObj, 6, 0}, extra, {kGroupObj, 4, 0}, {kMask, mask, 0}, {kOtherEntry, 4, 0}});
}

// One row: the file and its folder as handed to Distrust, and the refusal expected for kUser
// asking with kPrivate.
struct TrustCase {
  const char* name;
  Node file;
  Node folder;
  platform::RefusalCode refusal;
};

// The user's home folder, which only its owner may write.
const Node kHome = {S_IFDIR | 0755, kUser, kPrivate};

// Paired rows show the rules. Group write is refused only when the group is not the asker's
// private group, and a folder anyone may write passes when it has the sticky bit. An ACL naming
// the user alone is accepted, while one naming another user or a shared group is refused.
const TrustCase kCases[] = {
    {"own 600", {S_IFREG | 0600, kUser, kPrivate}, kHome, platform::RefusalCode::kNone},
    {"own 644", {S_IFREG | 0644, kUser, kPrivate}, kHome, platform::RefusalCode::kNone},
    {"own 664 in the private group",
     {S_IFREG | 0664, kUser, kPrivate},
     kHome,
     platform::RefusalCode::kNone},
    {"own 664 in a shared group",
     {S_IFREG | 0664, kUser, kShared},
     kHome,
     platform::RefusalCode::kGroupWrites},
    {"own 666", {S_IFREG | 0666, kUser, kPrivate}, kHome, platform::RefusalCode::kAnyoneWrites},
    {"root's 644", {S_IFREG | 0644, 0, 0}, {S_IFDIR | 0755, 0, 0}, platform::RefusalCode::kNone},
    {"another user's 644",
     {S_IFREG | 0644, kOther, kShared},
     kHome,
     platform::RefusalCode::kForeignOwner},
    {"a folder anyone may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0777, 0, 0},
     platform::RefusalCode::kOthersWriteFolder},
    {"a sticky folder anyone may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 01777, 0, 0},
     platform::RefusalCode::kNone},
    {"a folder its private group may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0775, kUser, kPrivate},
     platform::RefusalCode::kNone},
    {"a folder a shared group may write",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0775, kUser, kShared},
     platform::RefusalCode::kOthersWriteFolder},
    {"a folder another user owns",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0755, kOther, kShared},
     platform::RefusalCode::kForeignFolder},
    {"a folder in its place",
     {S_IFDIR | 0755, kUser, kPrivate},
     kHome,
     platform::RefusalCode::kFolder},
    {"a pipe in its place",
     {S_IFIFO | 0600, kUser, kPrivate},
     kHome,
     platform::RefusalCode::kNotRegular},
    {"an ACL entry lets another user write the file",
     {S_IFREG | 0664, kUser, kPrivate, AclWith({kNamedUser, 6, kOther}, 6)},
     kHome,
     platform::RefusalCode::kAclWrites},
    {"an ACL entry for the user alone",
     {S_IFREG | 0664, kUser, kPrivate, AclWith({kNamedUser, 6, kUser}, 6)},
     kHome,
     platform::RefusalCode::kNone},
    {"an ACL entry lets a shared group write the file",
     {S_IFREG | 0664, kUser, kPrivate, AclWith({kNamedGroup, 6, kShared}, 6)},
     kHome,
     platform::RefusalCode::kAclWrites},
    {"an ACL entry lets another user write the folder",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 0775, kUser, kPrivate, AclWith({kNamedUser, 7, kOther}, 7)},
     platform::RefusalCode::kAclWritesFolder},
    {"an ACL entry on a sticky folder",
     {S_IFREG | 0644, kUser, kPrivate},
     {S_IFDIR | 01775, kUser, kPrivate, AclWith({kNamedUser, 7, kOther}, 7)},
     platform::RefusalCode::kNone},
};

void PrintTo(const TrustCase& c, std::ostream* os) { *os << c.name; }

// Zero-fills the rest of Permissions, then copies mode, owner, group and the ACL bytes.
platform::Permissions StatOf(const Node& node) {
  platform::Permissions p{};
  p.st.st_mode = node.mode;
  p.st.st_uid = node.owner;
  p.st.st_gid = node.group;
  // One link, as a file with a single name has; AFileWithAnotherNameIsRefused raises it to 2 to
  // reach kManyLinks.
  p.st.st_nlink = 1;
  p.acl = node.acl;
  return p;
}

class Trust : public ::testing::TestWithParam<TrustCase> {};

// Every row is judged by the same asker, and only the refusal code is compared.
TEST_P(Trust, RefusesWhatAnotherAccountCouldHaveWritten) {
  const TrustCase& c = GetParam();
  const platform::Permissions file = StatOf(c.file);
  const platform::Permissions folder = StatOf(c.folder);
  const platform::Asker asker{kUser, kPrivate};
  EXPECT_EQ(platform::Distrust(file, folder, asker).code, c.refusal);
}

INSTANTIATE_TEST_SUITE_P(Table, Trust, ::testing::ValuesIn(kCases), ByCaseName());

// With gid -1 as the private group, even group 1000 earns no trust: the 0664 file that "own 664 in
// the private group" accepts is refused here.
TEST(Trust, AUserWithoutAPrivateGroupTrustsNoGroupWrite) {
  const platform::Permissions file = StatOf({S_IFREG | 0664, kUser, kPrivate});
  const platform::Asker asker{kUser, static_cast<gid_t>(-1)};
  EXPECT_EQ(platform::Distrust(file, StatOf(kHome), asker).code,
            platform::RefusalCode::kGroupWrites);
}

}  // namespace

namespace {

// A second name for the file, as cron refuses it.
TEST(Trust, AFileWithAnotherNameIsRefused) {
  const platform::Asker asker{kUser, kPrivate};
  platform::Permissions file = StatOf({S_IFREG | 0644, kUser, kPrivate});
  // A trusted result converts to false, so the single-link file passes first; only st_nlink
  // differs in the second call.
  EXPECT_FALSE(platform::Distrust(file, StatOf(kHome), asker));
  file.st.st_nlink = 2;
  EXPECT_EQ(platform::Distrust(file, StatOf(kHome), asker).code, platform::RefusalCode::kManyLinks);
}

}  // namespace

namespace {

// The private group by the account database: named after the user, and no
// one else in it, listed in the group's entry or by their primary group.
struct GroupCase {
  // group holds a group's name, its listed members and whether it is another account's primary
  // group; private_group is what IsPrivateGroup must answer for user ann.
  const char* name;
  platform::GroupFacts group;
  bool private_group;
};

TEST(Trust, APrivateGroupHasNoOtherMemberListedOrPrimary) {
  const GroupCase cases[] = {
      {"named after the user, no members", {"ann", {}, false}, true},
      {"the user listed alone", {"ann", {"ann"}, false}, true},
      {"another member listed", {"ann", {"ann", "bob"}, false}, false},
      {"another account's primary group", {"ann", {}, true}, false},
      {"named after no one", {"staff", {}, false}, false},
  };
  // Streaming the case name into each failure tells the rows apart in this plain loop.
  for (const GroupCase& c : cases) {
    EXPECT_EQ(platform::IsPrivateGroup("ann", c.group), c.private_group) << c.name;
  }
}

}  // namespace

namespace {

// An ACL of n named users who may only read, and one more, last in the id
// order, who may write, within a mask that lets them.
std::string LongAcl(int n) {
  // Same entry layout as Acl, with n + 5 entries: n = 0 gives 4 + 8·5 = 44 bytes, and n = 500
  // gives 4044.
  std::string bytes = {2, 0, 0, 0};
  auto add = [&bytes](unsigned tag, unsigned perm, std::uint32_t id) {
    const unsigned char entry[8] = {
        static_cast<unsigned char>(tag),      0,
        static_cast<unsigned char>(perm),     0,
        static_cast<unsigned char>(id),       static_cast<unsigned char>(id >> 8),
        static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
    bytes.append(reinterpret_cast<const char*>(entry), sizeof entry);
  };
  add(kUserObj, 6, 0xFFFFFFFFu);
  // Read-only users get ids from 50000, so for every instantiated n, up to 500, the writer at
  // 90000 stays last in id order.
  for (int i = 0; i < n; ++i) add(kNamedUser, 4, 50000u + static_cast<std::uint32_t>(i));
  // The only entry that may write; the mask of 6 below lets it through.
  add(kNamedUser, 6, 90000u);
  add(kGroupObj, 4, 0xFFFFFFFFu);
  add(kMask, 6, 0xFFFFFFFFu);
  add(kOtherEntry, 4, 0xFFFFFFFFu);
  return bytes;
}

// Sandbox supplies Write and Path; the parameter counts the read-only entries, with -1 meaning no
// ACL is set.
class AclReader : public Sandbox, public ::testing::WithParamInterface<int> {};

// However many entries come before it, the one that lets another account
// write is read and judged: the ACL is read whole.
TEST_P(AclReader, ReadsTheWholeAcl) {
  const int n = GetParam();
  Write("acl.ini", "[velmoran]\n");
  const int fd = open(Path("acl.ini").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // For -1 nothing is set, and written stays empty, so AclOf must read zero bytes.
  const std::string written = n < 0 ? "" : LongAcl(n);
  if (!written.empty() &&
      fsetxattr(fd, "system.posix_acl_access", written.data(), written.size(), 0) != 0) {
    // errno is saved before close can change it, and the descriptor is closed first because
    // GTEST_SKIP and FAIL each return from the test at once.
    const int error = errno;
    close(fd);
    if (error == ENOTSUP || error == EOPNOTSUPP) GTEST_SKIP() << "no ACLs on this file system";
    FAIL() << std::strerror(error);
  }
  platform::Permissions node{};
  ASSERT_EQ(fstat(fd, &node.st), 0);
  // AclOf reads through the same descriptor fstat used, so both describe one open file.
  ASSERT_TRUE(platform::AclOf(fd, node.acl));
  close(fd);
  // Equal sizes show that no entry was dropped; for n = 128 that is 4 + 8·133 = 1068 bytes.
  EXPECT_EQ(node.acl.size(), written.size());
  // The asker is the effective user, who created the file through Write, and it has no private
  // group.
  const platform::Asker asker{geteuid(), static_cast<gid_t>(-1)};
  // True for every n >= 0, because the entry at 90000 with permission 6 comes after all n
  // read-only ones.
  EXPECT_EQ(platform::AclLetsOthersWrite(node, asker), n >= 0);
}

// -1: no ACL at all.
INSTANTIATE_TEST_SUITE_P(Entries, AclReader, ::testing::Values(-1, 0, 1, 127, 128, 500));

}  // namespace
