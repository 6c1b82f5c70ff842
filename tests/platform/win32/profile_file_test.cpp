#include <gtest/gtest.h>
#include <windows.h>

#include <sddl.h>

#include <chrono>
#include <filesystem>

#include "platform/profile.h"
#include "platform/win32/replace_file.h"
#include "platform/win32/trust.h"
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

// The access list as SDDL, "" when it cannot be read.
std::string AccessListOf(const std::string& path) {
  DWORD size = 0;
  GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::string room(size, '\0');
  char* text = nullptr;
  if (size == 0 ||
      !GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, &room[0], size, &size) ||
      !ConvertSecurityDescriptorToStringSecurityDescriptorA(&room[0], SDDL_REVISION_1,
                                                            DACL_SECURITY_INFORMATION, &text,
                                                            nullptr)) {
    return "";
  }
  const std::string sddl = text;
  LocalFree(text);
  return sddl;
}

bool SetAccessList(const std::string& path, const char* sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor,
                                                            nullptr)) {
    return false;
  }
  const bool set = SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor) != FALSE;
  LocalFree(descriptor);
  return set;
}

// The folder would hand every new file a Modify entry for Users; the file's
// own list has none, and a rewrite must not give it one.
TEST_F(ProfileFile, ARewriteKeepsTheFilesOwnAccessList) {
  std::filesystem::create_directory(Path("shared"));
  const std::string file = Path("shared") + "\\p.ini";
  Write("shared/p.ini", "[s]\r\nk=1\r\n");
  char* user = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidA(platform::UserSid(), &user));
  const std::string me = user;
  LocalFree(user);
  ASSERT_TRUE(SetAccessList(Path("shared"), ("D:(A;OICI;FA;;;" + me + ")(A;OICIIO;0x1301bf;;;BU)").c_str()));
  ASSERT_TRUE(SetAccessList(file, ("D:P(A;;FA;;;" + me + ")").c_str()));
  const std::string before = AccessListOf(file);
  ASSERT_NE(before, "");
  ASSERT_EQ(before.find(";BU)"), std::string::npos) << before;
  ASSERT_TRUE(platform::WritePrivateProfileStringA("s", "k", "2", file.c_str()));
  EXPECT_EQ(Read("shared/p.ini"), "[s]\r\nk=2\r\n");
  EXPECT_EQ(AccessListOf(file), before);
}

// An editor saves into the file in place just after the writer's last
// look, before its rename: the save is put back, and the change is made
// again on top of it.
TEST_F(ProfileFile, ASaveBetweenTheCheckAndTheRenameIsKept) {
  Write("p.ini", "[s]\r\nk=1\r\n; before\r\n");
  std::filesystem::last_write_time(Path("p.ini"), std::filesystem::file_time_type::clock::now() -
                                                      std::chrono::seconds(10));
  static int saves = 0;
  saves = 0;
  platform::before_rename_hook = [](const char* file) {
    if (saves++ > 0) return;
    HANDLE editor = CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const char saved[] = "[s]\r\nk=1\r\n; the editor's edit\r\n";
    DWORD done = 0;
    WriteFile(editor, saved, sizeof saved - 1, &done, nullptr);
    CloseHandle(editor);
  };
  const bool written = platform::WritePrivateProfileStringA("s", "k", "2", Path("p.ini").c_str());
  platform::before_rename_hook = nullptr;
  EXPECT_EQ(saves, 2) << "the writer never reached its rename twice";
  EXPECT_TRUE(written);
  EXPECT_EQ(Read("p.ini"), "[s]\r\nk=2\r\n; the editor's edit\r\n");
  EXPECT_EQ(FileCount(), 1);
}

// A file saved a moment ago waits to settle before velmoran changes it; a
// close request ends that wait, and the file is left as it is.
TEST_F(ProfileFile, ACloseRequestEndsTheWaitForAFileToSettle) {
  Write("p.ini", "[s]\r\nk=1\r\n");
  std::filesystem::last_write_time(Path("p.ini"), std::filesystem::file_time_type::clock::now());
  // As taskkill posts it to velmoran's window, which this thread would own.
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_CLOSE, 0, 0));
  const bool written = platform::WritePrivateProfileStringA("s", "k", "2", Path("p.ini").c_str());
  MSG msg;
  const bool still_queued = PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE) != FALSE;
  EXPECT_TRUE(still_queued) << "the writer took the close request for itself";
  EXPECT_FALSE(written);
  EXPECT_EQ(Read("p.ini"), "[s]\r\nk=1\r\n");
}

}  // namespace
