/*
 * Checks where the settings file lies and how it is read and written, each test in a fresh Sandbox
 * folder with a faked executable path. The executable's file name, lowercased and without its
 * extension, names the own section and, with ".ini", the default settings file beside it. An
 * IniFile key in that section redirects every later read and write; it is followed one step only
 * and re-read on each IniPath() call. The other tests pin down key and section matching, empty
 * against missing values, the 254-character read limit, the room of the section list and the
 * refusal of line ends.
 */
#include "settings/ini.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"
#include "support/sandbox.h"

namespace {

using Ini = Sandbox;

// "VelMoran.EXE" gives the section "velmoran": letter case is folded and the extension dropped,
// and the settings file sits in the executable's own folder.
TEST_F(Ini, OwnNamesComeFromTheExecutable) {
  SetExecutableName("VelMoran.EXE");
  EXPECT_EQ(OwnSectionName(), "velmoran");
  EXPECT_EQ(platform::FolderOf(ProgramPath()), folder_);
  EXPECT_EQ(IniPath(), Path("velmoran.ini"));
}

// Windows records the section's name with ".exe", which its file system
// answers to in any case; Linux, whose names are case-sensitive, the file's
// own name.
TEST_F(Ini, ProgramPathNamesThisExecutable) {
  SetExecutablePath(Path(std::string("Velmoran") + platform::kExecutableExtension));
#ifdef _WIN32
  EXPECT_EQ(ProgramPath(), Path("velmoran.exe"));
#else
  EXPECT_EQ(ProgramPath(), Path("Velmoran"));
#endif
}

// At a root that already ends in a separator, IniPath() adds only "velmoran.ini", while
// ProgramPath() adds kPathSeparator regardless, so the two expectations differ on purpose.
TEST_F(Ini, AtTheRootOnlyTheSettingsPathAvoidsADoubledSeparator) {
  const std::string root = platform::RootOf(folder_);
  ASSERT_FALSE(root.empty()) << folder_;
  const std::string exe = root + "velmoran" + platform::kExecutableExtension;
  SetExecutablePath(exe);
  EXPECT_EQ(platform::FolderOf(IniPath()), root);
  EXPECT_EQ(IniPath(), root + "velmoran.ini");
  // "Program" joins folder and name without looking, as stored files have it.
  EXPECT_EQ(ProgramPath(),
            root + platform::kPathSeparator + platform::OwnFileName("velmoran", exe));
}

// velmoran-check names another velmoran as the user typed it.
TEST_F(Ini, AnotherExecutablesSettingsLieBesideIt) {
  // The file name is lowercased and its extension swapped for ".ini", the folder is kept as typed
  // with the platform's separator, and "/velmoran" keeps its leading root.
  EXPECT_EQ(DefaultSettingsPathOf("velmoran"), "velmoran.ini");
  EXPECT_EQ(DefaultSettingsPathOf("sub/Velmoran.exe"),
            std::string("sub") + platform::kPathSeparator + "velmoran.ini");
  EXPECT_EQ(DefaultSettingsPathOf("/velmoran"), "/velmoran.ini");
}

TEST_F(Ini, WithoutAFileTheFirstWriteCreatesIt) {
  EXPECT_EQ(IniPath(), Path("velmoran.ini"));
  IniWrite("velmoran", "CheckPeriod", "35");
  EXPECT_EQ(IniRead("velmoran", "CheckPeriod", Path("velmoran.ini")), "35");
}

// velmoran.ini points to other.ini, which points on to third.ini; only the first step is taken, so
// reads and the write of section 2 land in other.ini and third.ini is never created.
TEST_F(Ini, RedirectionIsFollowedOnceOnly) {
  Write("velmoran.ini", "[velmoran]\nIniFile=" + Path("other.ini") + "\n");
  Write("other.ini", "[velmoran]\nIniFile=" + Path("third.ini") + "\n[1]\nProgram=x\n");
  EXPECT_EQ(IniPath(), Path("other.ini"));
  EXPECT_EQ(IniRead("1", "Program"), "x");
  IniWrite("2", "Program", "y");
  EXPECT_EQ(IniRead("2", "Program", Path("other.ini")), "y");
  EXPECT_FALSE(Exists("third.ini"));
}

// A relative IniFile is the settings file's neighbour, wherever velmoran
// was started: a file of that name in the working folder is not read.
TEST_F(Ini, ARelativeRedirectionIsTakenFromTheFilesOwnFolder) {
  std::filesystem::create_directory(Path("sub"));
  Write("sub/velmoran.ini", "[velmoran]\nIniFile=rel.ini\n");
  Write("sub/rel.ini", "[1]\nProgram=mine\n");
  Write("rel.ini", "[1]\nProgram=theirs\n");
  SetExecutablePath(Path("sub") + platform::kPathSeparator + "velmoran" +
                    platform::kExecutableExtension);
  // The working folder moves to the sandbox, where a rival rel.ini sits, and is restored right
  // after the two calls, so the folder is no longer current when TearDown removes it.
  const std::filesystem::path started_in = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  const std::string path = IniPath();
  const std::string program = IniRead("1", "Program");
  std::filesystem::current_path(started_in);
  EXPECT_EQ(path, Path("sub") + platform::kPathSeparator + "rel.ini");
  EXPECT_EQ(program, "mine");
}

TEST_F(Ini, ARedirectionToAMissingFileIsFollowedAndCreated) {
  Write("velmoran.ini", "[velmoran]\nIniFile=" + Path("later.ini") + "\n");
  EXPECT_EQ(IniPath(), Path("later.ini"));
  IniWrite("velmoran", "LogFile", "x.log");
  EXPECT_EQ(IniRead("velmoran", "LogFile", Path("later.ini")), "x.log");
}

TEST_F(Ini, AnEmptyRedirectionKeepsTheDefault) {
  Write("velmoran.ini", "[velmoran]\nIniFile=\n");
  EXPECT_EQ(IniPath(), Path("velmoran.ini"));
}

// Nothing is cached between calls: rewriting velmoran.ini changes the next IniPath() result from
// a.ini to b.ini.
TEST_F(Ini, ARedirectionEditTakesEffectAtTheNextCall) {
  Write("velmoran.ini", "[velmoran]\nIniFile=" + Path("a.ini") + "\n");
  EXPECT_EQ(IniPath(), Path("a.ini"));
  Write("velmoran.ini", "[velmoran]\nIniFile=" + Path("b.ini") + "\n");
  EXPECT_EQ(IniPath(), Path("b.ini"));
}

// IniRead finds "logfile" when asked for "LogFile", but IniKeyExists does not, so
// IniWriteIfMissing writes; the value then read through "logfile" shows the existing line was
// overwritten, not joined by a second one.
TEST_F(Ini, KeyExistsCountsLetterCaseButReadDoesNot) {
  Write("velmoran.ini", "[velmoran]\nlogfile=old.log\n");
  EXPECT_EQ(IniRead("velmoran", "LogFile"), "old.log");
  EXPECT_FALSE(IniKeyExists("velmoran", "LogFile"));
  EXPECT_TRUE(IniKeyExists("velmoran", "logfile"));
  IniWriteIfMissing("velmoran", "LogFile", "new.log");
  EXPECT_EQ(IniRead("velmoran", "logfile"), "new.log");
}

// IniWriteIfEmpty fills A because its value is empty; IniWriteIfMissing leaves B empty because the
// key is present.
TEST_F(Ini, AnEmptyValueIsFilledIfEmptyButNotIfMissing) {
  Write("velmoran.ini", "[velmoran]\nA=\nB=\n");
  EXPECT_TRUE(IniKeyExists("velmoran", "A"));
  EXPECT_EQ(IniRead("velmoran", "A"), "");
  IniWriteIfEmpty("velmoran", "A", "filled");
  IniWriteIfMissing("velmoran", "B", "filled");
  EXPECT_EQ(IniRead("velmoran", "A"), "filled");
  EXPECT_EQ(IniRead("velmoran", "B"), "");
}

TEST_F(Ini, WriteIfEmptyKeepsAValue) {
  Write("velmoran.ini", "[velmoran]\nA=kept\n");
  IniWriteIfEmpty("velmoran", "A", "other");
  EXPECT_EQ(IniRead("velmoran", "A"), "kept");
}

TEST_F(Ini, KeyMatchesWholeNamesOnly) {
  Write("velmoran.ini", "[s]\nLogFileX=1\nXLogFile=2\n");
  EXPECT_FALSE(IniKeyExists("s", "LogFile"));
  Write("velmoran.ini", "[s]\nLogFile=1\n");
  EXPECT_TRUE(IniKeyExists("s", "LogFile"));
}

TEST_F(Ini, SectionExistsMatchesWholeNames) {
  Write("velmoran.ini", "[01]\n[12]\n[velmoran]\n");
  EXPECT_FALSE(IniSectionExists("1"));
  EXPECT_FALSE(IniSectionExists("2"));
  EXPECT_TRUE(IniSectionExists("12"));
  EXPECT_TRUE(IniSectionExists("01"));
}

// Two hundred section names of over 200 characters each overflow the room of the section list:
// "first", at its start, is found, while "last", past the end, is not.
TEST_F(Ini, ASectionBeyondTheRoomOfTheListIsNotFound) {
  std::string text = "[first]\n";
  for (int i = 0; i < 200; ++i) text += "[" + std::string(200, 'x') + std::to_string(i) + "]\n";
  Write("velmoran.ini", text + "[last]\n");
  EXPECT_TRUE(IniSectionExists("first"));
  EXPECT_FALSE(IniSectionExists("last"));
}

// With the own section first, the list of section names fills its room at
// entry 6,772: the walk of a 7,000-entry file ends at 6,773.
TEST_F(Ini, TheWalkOfA7000EntryFileEndsWhereTheListIsFull) {
  // With "\r\n" line ends and an Hour key in each section, "velmoran" plus its terminator takes 9
  // characters and the names 1 to 6772 with theirs take 32,753, 32,762 in all; "6773" would need 5
  // more.
  std::string text = "[velmoran]\r\n";
  for (int n = 1; n <= 7000; ++n) text += "[" + std::to_string(n) + "]\r\nHour=1\r\n";
  Write("velmoran.ini", text);
  EXPECT_TRUE(IniSectionExists("6772"));
  EXPECT_FALSE(IniSectionExists("6773"));
  EXPECT_FALSE(IniSectionExists("7000"));
}

TEST_F(Ini, AMissingFileReadsEmpty) {
  EXPECT_EQ(IniRead("velmoran", "Program"), "");
  EXPECT_FALSE(IniKeyExists("velmoran", "Program"));
  EXPECT_FALSE(IniSectionExists("velmoran"));
}

// far is a path of over 280 characters: IniReadPath returns it whole and IniRead cut to 254, and
// the IniFile redirection uses it whole.
TEST_F(Ini, PathsAreReadWholeAndTheRedirectionToo) {
  const std::string far = Path(std::string(280, 'o') + ".ini");
  Write("velmoran.ini", "[velmoran]\nIniFile=" + far + "\nLogFile=" + far + "\n");
  EXPECT_EQ(IniReadPath("velmoran", "LogFile", Path("velmoran.ini")), far);
  EXPECT_EQ(IniRead("velmoran", "LogFile", Path("velmoran.ini")), far.substr(0, 254));
  EXPECT_EQ(IniPath(), far);
}

TEST_F(Ini, ValuesReadBackCutTo254Characters) {
  IniWrite("s", "k", std::string(300, 'y'));
  EXPECT_EQ(IniRead("s", "k"), std::string(254, 'y'));
}

// A line end in anything written would end the line early and begin a new
// one: a folder named "x\n[1]\nProgram=..." must not become an entry.
TEST_F(Ini, NothingHoldingALineEndIsWritten) {
  const std::string before = "[velmoran]\nLogFile=\n";
  Write("velmoran.ini", before);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"velmoran", "Program", "/opt/x\n[1]\nProgram=/bin/evil"},
      {"velmoran", "Program", "/opt/x\r[1]\rProgram=/bin/evil"},
      {"velmoran", "Pro\ngram", "/opt/x"},
      {"velmoran\n[1]", "Program", "/opt/x"},
  };
  // Each case puts a line end in the value, the key or the section; in every case the file must
  // keep its bytes unchanged, and no section "1" may appear.
  for (const auto& c : cases) {
    IniWrite(c.section, c.key, c.value);
    EXPECT_EQ(Read("velmoran.ini"), before) << c.value;
  }
  EXPECT_FALSE(IniSectionExists("1"));
}

}  // namespace
