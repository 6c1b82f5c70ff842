/*
 * Checks the Windows path helpers. OwnFileName lower-cases the section name and adds .exe, either
 * slash separates folders, a drive's folder keeps its backslash, and relative paths have no root.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnFileName, IsTheSectionNameWithExe) {
  EXPECT_EQ(platform::OwnFileName("velmoran", "C:\\Tools\\VELMORAN.EXE"), "velmoran.exe");
}

TEST(WindowsPaths, BothSlashesSeparateAndADriveHasARoot) {
  EXPECT_EQ(platform::FileNameOf("C:\\Tools/sub\\velmoran.exe"), "velmoran.exe");
  EXPECT_EQ(platform::FolderOf("C:\\velmoran.exe"), "C:\\");
  EXPECT_EQ(platform::FolderOf("C:\\Tools\\velmoran.exe"), "C:\\Tools");
  EXPECT_EQ(platform::RootOf("C:\\Tools"), "C:\\");
  EXPECT_EQ(platform::RootOf("Tools\\x"), "");
}

}  // namespace
