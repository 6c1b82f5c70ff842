#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>

#include "platform/profile.h"
#include "support/sandbox.h"

namespace {

using ProfileFile = Sandbox;

TEST_F(ProfileFile, StaleCopiesOfAKilledWriterAreRemoved) {
  Write("p.ini", "[s]\r\nk=1\r\n");
  Write("p.ini.0000abcd.velmoran-tmp", "left by a kill");
  Write("p.ini.0000beef.velmoran-tmp", "a writer at work");
  Write("other.ini.0000abcd.velmoran-tmp", "not ours");
  const auto now = std::filesystem::file_time_type::clock::now();
  const auto old = now - std::chrono::hours(1);
  std::filesystem::last_write_time(Path("p.ini.0000beef.velmoran-tmp"), now);  // at work
  std::filesystem::last_write_time(Path("p.ini.0000abcd.velmoran-tmp"), old);
  std::filesystem::last_write_time(Path("other.ini.0000abcd.velmoran-tmp"), old);
  platform::RemoveStaleTempFiles(Path("p.ini"));
  EXPECT_FALSE(Exists("p.ini.0000abcd.velmoran-tmp"));
  EXPECT_TRUE(Exists("p.ini.0000beef.velmoran-tmp"));
  EXPECT_TRUE(Exists("other.ini.0000abcd.velmoran-tmp"));
}

TEST_F(ProfileFile, AWriteLeavesNoCopyBehind) {
  Write("p.ini", "[s]\r\nk=1\r\n");
  ASSERT_TRUE(platform::WritePrivateProfileStringA("s", "k", "2", Path("p.ini").c_str()));
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(ProfileFile, AReadOnlyFileIsLeftAsItIsWithNoCopyBehind) {
  Write("p.ini", "[s]\r\nk=1\r\n");
  ASSERT_TRUE(SetFileAttributesA(Path("p.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(platform::WritePrivateProfileStringA("s", "k", "2", Path("p.ini").c_str()));
  SetFileAttributesA(Path("p.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Read("p.ini"), "[s]\r\nk=1\r\n");
  EXPECT_EQ(FileCount(), 1);
}

}  // namespace
