// One reading of lines and headers for every reader of the file: the
// profile functions, velmoran-check's look at the text as written, and the
// check on another writer's copy.
#include <gtest/gtest.h>

#include <string>

#include "check/raw_text.h"
#include "support/sandbox.h"
#include "text/profile_layout.h"
#include "text/profile_lines.h"
#include "text/profile_text.h"

namespace {

struct LineCase {
  const char* name;
  const char* line;
  ini::LineKind kind;
  const char* header;  // the header's name, for a kSection line
};

const LineCase kLineCases[] = {
    {"header", "[a]", ini::LineKind::kSection, "a"},
    {"blanks around and inside", " \t[ a b ] ", ini::LineKind::kSection, "a b"},
    {"text after the bracket", "[a] ; note", ini::LineKind::kSection, "a"},
    {"the last bracket closes", "[a]b]", ini::LineKind::kSection, "a]b"},
    {"no closing bracket", "[a", ini::LineKind::kOpenHeader, ""},
    {"comment", "  ; [a]", ini::LineKind::kOther, ""},
    {"blank", " \t", ini::LineKind::kOther, ""},
    {"key", "k = v", ini::LineKind::kText, ""},
    {"bracket later", "k=[a]", ini::LineKind::kText, ""},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ProfileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProfileLines, KindAndHeader) {
  const LineCase& c = GetParam();
  const std::string text = std::string(c.line) + "\n";
  int lines = 0;
  ini::ForEachLine(text, [&](const ini::ProfileLine& line) {
    ++lines;
    EXPECT_EQ(line.kind, c.kind);
    if (c.kind == ini::LineKind::kSection) {
      EXPECT_EQ(ini::HeaderName(line), c.header);
    }
    EXPECT_EQ(line.next, text.size());
    return true;
  });
  EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileLines, ::testing::ValuesIn(kLineCases), ByCaseName());

// A header with text after its bracket, and an open header below it, are
// read alike by all three: the keys under "[b" belong to [a].
TEST(ProfileLines, AllReadersAgreeOnHeaders) {
  const std::string text = "[a] ; note\r\nk=1\r[b\nj=2\n[c]x\n";
  char room[64];
  ini::ProfileTextRead(text, "a", "j", "none", room, sizeof room);
  EXPECT_STREQ(room, "2");
  ini::ProfileTextRead(text, "c", nullptr, "", room, sizeof room);
  EXPECT_STREQ(room, "");

  const std::vector<Warning> open = UnclosedHeaders(text);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].where, "line 3");
  EXPECT_NE(open[0].problem.find("belong to [a]"), std::string::npos) << open[0].problem;
  EXPECT_EQ(open[0].fix, "[b -> [b]");

  // Another writer's copy may add a header and the key; a header without
  // its bracket is no header, so that copy is not the one asked for.
  EXPECT_TRUE(ini::WrittenAsAsked(text, text + "k=5\n", "c", "k", "5"));
  EXPECT_TRUE(ini::WrittenAsAsked("[a]\n", "[a]\n[d] ; new\nk=5\n", "d", "k", "5"));
  EXPECT_FALSE(ini::WrittenAsAsked("[a]\n", "[a]\n[d\nk=5\n", "d", "k", "5"));
}

}  // namespace
