/*
 * Checks POSIX-only path rules: a file keeps its name's letter case, and a backslash is an
 * ordinary character, so "C:\x" has no root.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnFileName, IsTheFilesOwnNameLetterCaseAndAll) {
  EXPECT_EQ(platform::OwnFileName("velmoran", "/opt/Velmoran"), "Velmoran");
  EXPECT_EQ(platform::OwnFileName("velmoran", "/opt/velmoran.bin"), "velmoran.bin");
}

TEST(PosixPaths, ABackslashIsPartOfAName) {
  EXPECT_EQ(platform::FileNameOf("/opt/a\\b"), "a\\b");
  EXPECT_EQ(platform::RootOf("C:\\x"), "");
}

}  // namespace
