// One table of profile-file behaviour that our own reader and writer and
// kernel32's (under Wine) must both pass.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "support/sandbox.h"

namespace {

using namespace std::string_literals;

// One read through GetPrivateProfileStringA: section and key choose between a value, a key list
// and a section list, and default_value comes back when nothing is found.
struct ReadCase {
  const char* name;
  std::optional<std::string> file;  // content of the settings file, if there is one
  const char* section;              // nullptr: the list of section names
  const char* key;                  // nullptr: the list of the section's key names
  const char* default_value;
  // The size passed to the call, NUL included, so a value is cut to room - 1 characters.
  std::uint32_t room;
  std::string expected;  // the characters returned, NULs included
};

// Longer than the room of 255, so "value cut to room - 1" expects 254 of its characters.
const std::string k300(300, 'x');

// A list gives each name followed by a NUL. With room 8, "abc\0" takes 4 and "defg" is cut to
// "de", so n is 6. With room 6, "abcd" fills it and no NUL is counted, while "abc" one short keeps
// its NUL.
const ReadCase kReadCases[] = {
    {"plain value", "[s]\nk=v\n", "s", "k", "", 255, "v"},
    {"names ignore letter case", "[Sec]\nKey=v\n", "sEC", "kEY", "", 255, "v"},
    {"outer blanks removed", "[s]\nk =   v  w \t\n", "s", "k", "", 255, "v  w"},
    {"double quotes removed", "[s]\nk=\"a b\"\n", "s", "k", "", 255, "a b"},
    {"single quotes removed", "[s]\nk='a b'\n", "s", "k", "", 255, "a b"},
    {"quotes inside blanks removed", "[s]\nk=  \"a\"  \n", "s", "k", "", 255, "a"},
    {"one quote kept", "[s]\nk=\"a b\n", "s", "k", "", 255, "\"a b"},
    {"unlike quotes kept", "[s]\nk=\"a b'\n", "s", "k", "", 255, "\"a b'"},
    {"inner quotes kept", "[s]\nk=say \"hi\"\n", "s", "k", "", 255, "say \"hi\""},
    {"equals sign in value", "[s]\nk=a=b\n", "s", "k", "", 255, "a=b"},
    {"empty value", "[s]\nk=\n", "s", "k", "d", 255, ""},
    {"missing key gives default", "[s]\nk=v\n", "s", "other", "d", 255, "d"},
    {"missing section gives default", "[s]\nk=v\n", "t", "k", "d", 255, "d"},
    {"missing file gives default", std::nullopt, "s", "k", "d", 255, "d"},
    {"value cut to room - 1", "[s]\nk=" + k300 + "\n", "s", "k", "", 255, std::string(254, 'x')},
    {"first of duplicate keys", "[s]\nk=1\nk=2\n", "s", "k", "", 255, "1"},
    {"key of another section", "[a]\nk=1\n[b]\nk=2\n", "b", "k", "", 255, "2"},
    {"CR LF line ends", "[s]\r\nk=v\r\nj=w\r\n", "s", "j", "", 255, "w"},
    {"no line end at the end", "[s]\nk=v", "s", "k", "", 255, "v"},
    {"section 1 is not 01", "[01]\nk=v\n", "1", "k", "d", 255, "d"},
    {"key names", "[s]\na=1\nB=2\n", "s", nullptr, "", 255, "a\0B\0"s},
    {"line without equals is no key", "[s]\nnokey\nk=v\n", "s", nullptr, "", 255, "k\0"s},
    {"line without equals hides a later key", "[s]\nk\nk=v\n", "s", "k", "d", 255, "d"},
    {"comment lines are no keys", "[s]\n;c=1\nk=2\n", "s", nullptr, "", 255, "k\0"s},
    {"section header closed by the last bracket", "[a]b]\nk=v\n", "a]b", "k", "", 255, "v"},
    {"blanks around a section name", "  [ s ]  \nk=v\n", "s", "k", "", 255, "v"},
    {"key names of a missing section", "[s]\na=1\n", "t", nullptr, "", 255, ""},
    {"section names", "[one]\nk=v\n[Two]\n", nullptr, "", "", 255, "one\0Two\0"s},
    {"section names of a missing file", std::nullopt, nullptr, "", "", 255, ""},
    {"section names that fill the room", "[abcd]\n", nullptr, "", "", 6, "abcd"},
    {"key names that fill the room", "[s]\nabcd=1\n", "s", nullptr, "", 6, "abcd"},
    {"section names one short of the room", "[abc]\n", nullptr, "", "", 6, "abc\0"s},
    {"section names cut to the room", "[abc]\n[defg]\n", nullptr, "", "", 8, "abc\0de"s},
    {"section name asked with blanks", "[s]\nk=v\n", " s\t", "k", "", 255, "v"},
    {"key name asked with blanks", "[s]\nk=v\n", "s", "  k ", "", 255, "v"},
    {"key names of a section asked with blanks", "[s]\na=1\n", " s ", nullptr, "", 255, ""},
    {"UTF-8 mark before the first section", "\xEF\xBB\xBF[s]\r\nk=v\r\n", "s", "k", "", 255, "v"},
    {"UTF-8 mark in the section list", "\xEF\xBB\xBF[1]\n[2]\n", nullptr, "", "", 255,
     "1\0"
     "2\0"s},
    {"UTF-16 LE with its mark", "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0w\0\r\0\n\0"s, "s", "k", "", 255,
     "vw"},
    {"UTF-16 BE with its mark", "\xFE\xFF\0[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n"s, "s", "k", "", 255,
     "v"},
    {"UTF-16 LE section list", "\xFF\xFE[\0a\0]\0\n\0[\0b\0]\0\n\0"s, nullptr, "", "", 255,
     "a\0b\0"s},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Sandbox supplies Write, Path, Read and Exists for the file p.ini.
class ProfileRead : public Sandbox, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, MatchesThePlatformBehaviour) {
  const ReadCase& c = GetParam();
  // With no file written, path names one that does not exist, which yields the default or an empty
  // list.
  if (c.file) Write("p.ini", *c.file);
  const std::string path = Path("p.ini");
  // The '#' fill means the check of room[n] only sees a NUL the call wrote; the two spare bytes
  // keep room[n] inside the vector even if n reached c.room.
  std::vector<char> room(c.room + 2, '#');
  const std::uint32_t n = platform::GetPrivateProfileStringA(c.section, c.key, c.default_value,
                                                             room.data(), c.room, path.c_str());
  EXPECT_EQ(std::string(room.data(), n), c.expected);
  // Every answer, lists included, must have a NUL right after the n characters counted.
  EXPECT_EQ(room[n], '\0');
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileRead, ::testing::ValuesIn(kReadCases), ByCaseName());

// Writes are checked by what reads see afterwards: Wine rewrites the whole
// file on each write, so only our own writer can be held to its bytes (see
// posix/profile_file_test.cpp).
class ProfileWrite : public Sandbox {
 protected:
  // An empty default makes a missing key read as ""; the returned count keeps the NULs inside key
  // and section lists.
  std::string Get(const char* section, const char* key) {
    char room[255];
    const std::uint32_t n = platform::GetPrivateProfileStringA(section, key, "", room, sizeof room,
                                                               Path("p.ini").c_str());
    return std::string(room, n);
  }
  bool Set(const char* section, const char* key, const char* value) {
    return platform::WritePrivateProfileStringA(section, key, value, Path("p.ini").c_str());
  }
};

TEST_F(ProfileWrite, CreatesTheFileSectionAndKey) {
  EXPECT_TRUE(Set("s", "k", "v"));
  EXPECT_TRUE(Exists("p.ini"));
  EXPECT_EQ(Get("s", "k"), "v");
}

TEST_F(ProfileWrite, ReplacesAValueWhateverTheCaseOfItsName) {
  Write("p.ini", "[S]\nlogfile=old\nother=1\n");
  EXPECT_TRUE(Set("s", "LogFile", "new"));
  EXPECT_EQ(Get("s", "logfile"), "new");
  // The key keeps its stored spelling logfile, and no second key is added.
  EXPECT_EQ(Get("s", nullptr), "logfile\0other\0"s);
}

TEST_F(ProfileWrite, AddsAKeyToTheRightSection) {
  Write("p.ini", "[a]\nk=1\n[b]\nk=2\n");
  EXPECT_TRUE(Set("a", "j", "3"));
  EXPECT_EQ(Get("a", "j"), "3");
  // Empty, which is the default: j was added only to section a.
  EXPECT_EQ(Get("b", "j"), "");
  EXPECT_EQ(Get("b", "k"), "2");
}

TEST_F(ProfileWrite, AddsASectionAndKeepsTheOthers) {
  Write("p.ini", "[a]\nk=1\n");
  EXPECT_TRUE(Set("b", "k", "2"));
  EXPECT_EQ(Get("a", "k"), "1");
  EXPECT_EQ(Get("b", "k"), "2");
  // The new section is listed after the existing one.
  EXPECT_EQ(Get(nullptr, ""), "a\0b\0"s);
}

TEST_F(ProfileWrite, KeepsAUtf8MarkAndItsFirstSection) {
  Write("p.ini", "\xEF\xBB\xBF[velmoran]\r\nCheckPeriod=7\r\n");
  EXPECT_TRUE(Set("velmoran", "LogFile", "x.log"));
  EXPECT_EQ(Get("velmoran", "CheckPeriod"), "7");
  EXPECT_EQ(Get("velmoran", "LogFile"), "x.log");
  EXPECT_EQ(Get(nullptr, ""), "velmoran\0"s);
  // The first three bytes are still the UTF-8 mark.
  EXPECT_EQ(Read("p.ini").substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(ProfileWrite, KeepsAUtf16File) {
  // UTF-16 LE with its mark, holding a=1 in section s.
  Write("p.ini", "\xFF\xFE[\0s\0]\0\r\0\n\0a\0=\0\x31\0\r\0\n\0"s);
  EXPECT_TRUE(Set("s", "k", "v"));
  EXPECT_EQ(Get("s", "a"), "1");
  EXPECT_EQ(Get("s", "k"), "v");
  const std::string bytes = Read("p.ini");
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // The new key is written as UTF-16 LE, with a NUL after each character.
  EXPECT_NE(bytes.find("k\0=\0v\0"s), std::string::npos);
}

TEST_F(ProfileWrite, NamesAskedWithBlanksAreTrimmed) {
  Write("p.ini", "[velmoran]\nProgram=old\n");
  EXPECT_TRUE(Set("velmoran ", " Program", "new"));
  EXPECT_EQ(Get("velmoran", "Program"), "new");
  // Only one section is listed: the blank in "velmoran " did not start a second one.
  EXPECT_EQ(Get(nullptr, ""), "velmoran\0"s);
}

TEST_F(ProfileWrite, AnEmptyValueLeavesAnEmptyKey) {
  EXPECT_TRUE(Set("s", "k", ""));
  // A key written with an empty value is still listed, though reading it gives "".
  EXPECT_EQ(Get("s", nullptr), "k\0"s);
  EXPECT_EQ(Get("s", "k"), "");
}

}  // namespace
