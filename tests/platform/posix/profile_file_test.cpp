// Our own writer keeps every line it does not change byte for byte, and
// never leaves a half-written file. kernel32 under Wine rewrites whole files,
// so these hold for our writer only.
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
#include "platform/posix/file_size_limit.h"
#include "platform/profile.h"
#include "support/sandbox.h"

namespace {

class ProfileFile : public Sandbox {
 protected:
  bool Set(const std::string& file, const char* value) {
    return platform::WritePrivateProfileStringA("s", "k", value, file.c_str());
  }
};

TEST_F(ProfileFile, WritesThroughASymbolicLink) {
  Write("real.ini", "[s]\nk=1\n");
  ASSERT_EQ(symlink("real.ini", Path("link.ini").c_str()), 0);
  ASSERT_TRUE(Set(Path("link.ini"), "2"));
  struct stat st {};
  ASSERT_EQ(lstat(Path("link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Read("real.ini"), "[s]\nk=2\n");
}

TEST_F(ProfileFile, ADanglingLinkCreatesItsTarget) {
  ASSERT_EQ(symlink("later.ini", Path("link.ini").c_str()), 0);
  ASSERT_TRUE(Set(Path("link.ini"), "v"));
  EXPECT_EQ(Read("later.ini"), "[s]\nk=v\n");
}

TEST_F(ProfileFile, SomethingThatIsNoFileIsLeftAlone) {
  std::filesystem::create_directory(Path("dir.ini"));
  EXPECT_FALSE(Set(Path("dir.ini"), "v"));
  EXPECT_TRUE(std::filesystem::is_directory(Path("dir.ini")));
  EXPECT_FALSE(Set(Path("no-folder") + "/p.ini", "v"));
  EXPECT_FALSE(Set("", "v"));
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

TEST_F(ProfileFile, AnUnchangedValueLeavesTheFileUntouched) {
  Write("p.ini", "[s]\nk=v\n");
  const ino_t before = Inode(Path("p.ini"));
  ASSERT_TRUE(Set(Path("p.ini"), "v"));
  EXPECT_EQ(Inode(Path("p.ini")), before);
}

std::string Value(const std::string& file, const char* key = "k") {
  char room[255];
  const std::uint32_t n =
      platform::GetPrivateProfileStringA("s", key, "", room, sizeof room, file.c_str());
  return std::string(room, n);
}

// An edit that keeps the size and lands in the same timestamp tick looks
// unchanged to a stamp; the copy in memory must still not hide it.
TEST_F(ProfileFile, ASameSizeEditInTheSameTickIsSeen) {
  // The file's times come from a coarse clock: three quick edits in place
  // share a tick with the read between them more often than not.
  const int fd = open(Path("p.ini").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  for (const char* edit : {"[s]\nk=1\n", "[s]\nk=2\n", "[s]\nk=3\n"}) {
    ASSERT_EQ(pwrite(fd, edit, 8, 0), 8);
    EXPECT_EQ(Value(Path("p.ini")), std::string(1, edit[6]));
  }
  close(fd);
}

// Long untouched, the file is kept in memory; a new file under the same name
// (an editor that saves by rename) is seen at once.
TEST_F(ProfileFile, AnOldFileReplacedByAnotherIsSeen) {
  Write("p.ini", "[s]\nk=1\n");
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, Path("p.ini").c_str(), old, 0), 0);
  EXPECT_EQ(Value(Path("p.ini")), "1");
  Write("q.ini", "[s]\nk=2\n");
  ASSERT_EQ(utimensat(AT_FDCWD, Path("q.ini").c_str(), old, 0), 0);
  ASSERT_EQ(rename(Path("q.ini").c_str(), Path("p.ini").c_str()), 0);
  EXPECT_EQ(Value(Path("p.ini")), "2");
}

// Only a rewrite in place could keep both names, and a kill tears that:
// the file is refused and left as it is.
TEST_F(ProfileFile, AFileWithOtherHardLinksIsRefusedAndLeftAlone) {
  Write("p.ini", "[s]\nk=1\n");
  ASSERT_EQ(link(Path("p.ini").c_str(), Path("other-name.ini").c_str()), 0);
  EXPECT_EQ(platform::ProfileFileRefusal(Path("p.ini")).code, platform::RefusalCode::kManyLinks);
  EXPECT_EQ(Value(Path("p.ini")), "");
  EXPECT_FALSE(Set(Path("p.ini"), "2"));
  EXPECT_EQ(Read("p.ini"), "[s]\nk=1\n");
}

TEST_F(ProfileFile, AHugeFileIsUnreadableAndLeftAlone) {
  {
    std::ofstream out(Path("p.ini"), std::ios::binary);
    out << "[s]\nk=1\n";
  }
  ASSERT_EQ(truncate(Path("p.ini").c_str(), 100LL << 30), 0);  // sparse: 100 GB
  EXPECT_EQ(Value(Path("p.ini")), "");
  EXPECT_FALSE(Set(Path("p.ini"), "2"));
  struct stat st {};
  stat(Path("p.ini").c_str(), &st);
  EXPECT_EQ(st.st_size, 100LL << 30);
}

// Only names velmoran makes are swept: a user's own ".p.ini.backup", a
// dotfile of six letters after the name, stays whatever its age.
TEST_F(ProfileFile, StaleTemporaryFilesOfAKilledWriterAreRemoved) {
  Write("p.ini", "[s]\nk=1\n");
  Write(".p.ini.velmoran-abc123", "left by a kill");
  Write(".p.ini.velmoran-fresh1", "a writer at work");
  Write(".other.ini.velmoran-abc123", "not ours");
  Write(".p.ini.backup", "the user's");
  Write(".p.ini.abc123", "the user's too");
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  for (const char* name :
       {".p.ini.velmoran-abc123", ".other.ini.velmoran-abc123", ".p.ini.backup", ".p.ini.abc123"}) {
    ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), old, 0), 0);
  }
  // A writer at work: written this moment.
  ASSERT_EQ(utimensat(AT_FDCWD, Path(".p.ini.velmoran-fresh1").c_str(), nullptr, 0), 0);
  platform::RemoveStaleTempFiles(Path("p.ini"));
  EXPECT_FALSE(Exists(".p.ini.velmoran-abc123"));
  EXPECT_TRUE(Exists(".p.ini.velmoran-fresh1"));
  EXPECT_TRUE(Exists(".other.ini.velmoran-abc123"));
  EXPECT_TRUE(Exists(".p.ini.backup"));
  EXPECT_TRUE(Exists(".p.ini.abc123"));
}

// A file size limit fails writes as a full disk does.
TEST_F(ProfileFile, AFullDiskLeavesTheOldFileByteForByte) {
  std::string text = "[s]\nk=1\n";
  for (int i = 0; i < 100; ++i) text += "key" + std::to_string(i) + "=some value\n";
  Write("p.ini", text);
  bool written = true;
  {
    const FileSizeLimit full_disk(text.size() + 8);
    written = Set(Path("p.ini"), std::string(64, 'x').c_str());
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(Read("p.ini"), text);
}

TEST_F(ProfileFile, CrOnlyAndMixedLineEndsAreRead) {
  Write("p.ini", "[t]\rk=0\r\n[s]\ra=1\nk=2\r\nb=3\r");
  EXPECT_EQ(Value(Path("p.ini")), "2");
  EXPECT_EQ(Value(Path("p.ini"), "b"), "3");
}

// A file another account could have written is neither read nor written,
// and says why; the profile functions see it as they see an unreadable one.
TEST_F(ProfileFile, AFileOthersMayWriteIsRefusedByEveryFunction) {
  Write("p.ini", "[s]\nk=1\n");
  chmod(Path("p.ini").c_str(), 0666);
  EXPECT_EQ(platform::RefusalText(platform::ProfileFileRefusal(Path("p.ini"))),
            "anyone may write it");
  EXPECT_EQ(Value(Path("p.ini")), "");
  EXPECT_FALSE(platform::ProfileNameListed(nullptr, "s", 32767, Path("p.ini").c_str()));
  EXPECT_FALSE(Set(Path("p.ini"), "2"));
  EXPECT_EQ(Read("p.ini"), "[s]\nk=1\n");
  chmod(Path("p.ini").c_str(), 0644);
  EXPECT_EQ(platform::RefusalText(platform::ProfileFileRefusal(Path("p.ini"))), "");
  EXPECT_EQ(Value(Path("p.ini")), "1");
}

TEST_F(ProfileFile, AnOversizedFileOrAFolderIsRefusedWithItsReason) {
  {
    std::ofstream big(Path("big.ini"), std::ios::binary);
    big << "[s]\nk=1\n" << std::string((16u << 20) + 1, ';');
  }
  EXPECT_EQ(platform::RefusalText(platform::ProfileFileRefusal(Path("big.ini"))),
            "larger than 16 MiB");
  std::filesystem::create_directory(Path("dir.ini"));
  EXPECT_EQ(platform::RefusalText(platform::ProfileFileRefusal(Path("dir.ini"))), "a folder");
  EXPECT_EQ(platform::RefusalText(platform::ProfileFileRefusal(Path("none.ini"))), "");
}

// The refusal of a redirected file goes to the log the trusted default file
// names, since the refused one names none that can be believed.
TEST_F(ProfileFile, ARefusedRedirectionIsSaidInTheDefaultFilesLog) {
  Write("velmoran.ini",
        "[velmoran]\nIniFile=" + Path("far.ini") + "\nLogFile=" + Path("mine.log") + "\n");
  Write("far.ini",
        "[velmoran]\nLogFile=" + Path("theirs.log") + "\n[1]\nProgram=" + Path("a") + "\n");
  chmod(Path("far.ini").c_str(), 0666);
  ReportRefusals();
  ReportRefusals();
  const std::string log = Read("mine.log");
  EXPECT_NE(log.find("Refused " + Path("far.ini") + " (anyone may write it)"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Refused", log.find("Refused") + 1), std::string::npos) << log;
  EXPECT_FALSE(Exists("theirs.log"));
}

}  // namespace

namespace {

// A UTF-16 file whose size is odd ends in half a character: it is read,
// but never rewritten, since the rewrite would drop that byte.
TEST_F(ProfileFile, AUtf16FileWithAnOddLastByteIsNotRewritten) {
  std::string bytes = "\xFF\xFE";
  for (char c : std::string("[s]\r\nk=1\r\n")) bytes += std::string{c, '\0'};
  bytes += '\x41';  // the odd byte
  Write("p.ini", bytes);
  EXPECT_EQ(Value(Path("p.ini")), "1");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Set(Path("p.ini"), "2"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("odd last byte"), std::string::npos);
  EXPECT_EQ(Read("p.ini"), bytes);
}

}  // namespace
