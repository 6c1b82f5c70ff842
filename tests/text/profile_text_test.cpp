// The profile text engine on text in memory: every line it does not change
// stays byte for byte, and reads follow the format's line ends and comments.
#include <gtest/gtest.h>

#include <string>

#include "support/sandbox.h"
#include "text/profile_layout.h"
#include "text/profile_text.h"

namespace {

// Each case runs one ProfileTextSet on before and expects after as the whole returned text, so one
// row checks both the changed line and every untouched byte around it.
struct SetCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

// Worked through "replace keeps the rest": key K finds the line "  k = old ; c", whose leading
// blanks and "k = " stay while the old value and its comment give way, leaving "  k = new"; a new
// key goes right after the section's last key, ahead of any blank or comment line that follows it.
const SetCase kSetCases[] = {
    {"new file", "", "s", "k", "v", "[s]\nk=v\n"},
    {"replace keeps the rest", "; note\n[s]\n  k = old ; c\nj=1\n", "s", "K", "new",
     "; note\n[s]\n  k = new\nj=1\n"},
    {"replace an empty value", "[s]\nk=\nj=1\n", "s", "k", "v", "[s]\nk=v\nj=1\n"},
    {"new key after the last key", "[s]\na=1\n\n; end of s\n[t]\nb=2\n", "s", "c", "3",
     "[s]\na=1\nc=3\n\n; end of s\n[t]\nb=2\n"},
    {"new key in an empty section", "[s]\n[t]\n", "s", "k", "v", "[s]\nk=v\n[t]\n"},
    {"new section at the end", "[s]\na=1\n", "t", "k", "v", "[s]\na=1\n[t]\nk=v\n"},
    {"last line without line end", "[s]\na=1", "s", "k", "v", "[s]\na=1\nk=v\n"},
    {"CR LF file keeps CR LF", "[s]\r\na=1\r\n", "t", "k", "v", "[s]\r\na=1\r\n[t]\r\nk=v\r\n"},
    {"CR file keeps CR", "[s]\ra=1\r", "s", "k", "v", "[s]\ra=1\rk=v\r"},
    {"first of duplicate sections", "[s]\na=1\n[s]\nk=2\n", "s", "k", "v",
     "[s]\na=1\nk=v\n[s]\nk=2\n"},
    {"first of duplicate keys", "[s]\nk=1\nk=2\n", "s", "k", "v", "[s]\nk=v\nk=2\n"},
    {"a line without equals gets one", "[s]\na=1\n  k \nb=2\n", "s", "k", "v",
     "[s]\na=1\n  k =v\nb=2\n"},
    {"bytes pass through", "[s]\nk=\xe9t\xe9\n", "s", "k", "\xfc\x80", "[s]\nk=\xfc\x80\n"},
};

// Prints only the case's name, so a failing parameter is shown by its description rather than by
// its raw text.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class ProfileSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(ProfileSet, ChangesOneLineOnly) {
  const SetCase& c = GetParam();
  EXPECT_EQ(ini::ProfileTextSet(c.before, c.section, c.key, c.value), c.after);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileSet, ::testing::ValuesIn(kSetCases), ByCaseName());

TEST(ProfileText, CarriageReturnLinesAndComments) {
  char room[255];
  const std::string text = "[s]\r;k=no\rk=yes\r";
  // With only CR as the line end, ";k=no" is a comment line, so the later k gives the value; the
  // count returned, 3, is the length of "yes" without its terminating null.
  EXPECT_EQ(ini::ProfileTextRead(text, "s", "k", "", room, sizeof room), 3u);
  EXPECT_STREQ(room, "yes");
}

}  // namespace

namespace {

// What the Windows writer checks kernel32's copy by: every line of the
// original, in order, but the key's own, in any writer's layout.
struct CopyCase {
  const char* name;
  const char* written;
  // Whether WrittenAsAsked must accept this copy.
  bool whole;
};

TEST(ProfileLayout, ACopyIsWhatWasAskedLineForLine) {
  // The empty CheckPeriod, the comment's trailing blanks and the blank line are where other
  // writers' layouts differ; the second case drops them and still counts as whole.
  const std::string original =
      "[velmoran]\nCheckPeriod=\n; note  \n\n[1]\nProgram=C:\\Tools\\backup.exe --full\n";
  const CopyCase cases[] = {
      {"the key set in place",
       "[velmoran]\nCheckPeriod=35\n; note  \n\n[1]\nProgram=C:\\Tools\\backup.exe --full\n", true},
      {"CR LF, no blank line, trimmed blanks, blanks around =",
       "[velmoran]\r\nCheckPeriod = 35\r\n; note\r\n[1]\r\nProgram=C:\\Tools\\backup.exe "
       "--full\r\n",
       true},
      {"cut in a value", "[velmoran]\nCheckPeriod=35\n; note\n[1]\nProgram=C:\\Tools\\backup.e",
       false},
      {"cut just before the last line end",
       "[velmoran]\nCheckPeriod=35\n; note\n[1]\nProgram=C:\\Tools\\backup.exe --full", false},
      {"a section lost", "[velmoran]\nCheckPeriod=35\n; note\n", false},
      {"another value for the key",
       "[velmoran]\nCheckPeriod=1\n; note\n[1]\nProgram=C:\\Tools\\backup.exe --full\n", false},
      {"a line changed at a seam",
       "[velmoran]\nCheckPeriod=35\n; note\n[1]\nProgram=/bin/true e[3802]\n", false},
  };
  for (const CopyCase& c : cases) {
    // Every case is checked against the same original and the same asked value 35, and a failure
    // prints the case's name.
    EXPECT_EQ(ini::WrittenAsAsked(original, c.written, "velmoran", "CheckPeriod", "35"), c.whole)
        << c.name;
  }
  // A key and its section added at the end.
  EXPECT_TRUE(ini::WrittenAsAsked("[1]\nHour=8\n", "[1]\nHour=8\n[velmoran]\nLogFile=x.log\n",
                                  "velmoran", "LogFile", "x.log"));
}

}  // namespace
