/*
 * Checks platform::SplitWords against a table of inputs and the words each must give. Blanks and
 * tabs separate words, while quotes and backslashes join text as a shell would. Variables, globs,
 * command substitution and operators stay as plain text. A quote left open is kept as an ordinary
 * character.
 */
#include "platform/posix/words.h"

#include <gtest/gtest.h>

namespace {

struct WordsCase {
  const char* text;
  std::vector<std::string> words;
};

// Lets gtest name each case by its input text instead of dumping the struct's bytes.
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.text; }

class Words : public ::testing::TestWithParam<WordsCase> {};

TEST_P(Words, SplitLikeAShellWithoutExpanding) {
  // Inside double quotes a backslash escapes a quote or a dollar sign but is kept before n. Inside
  // single quotes every backslash is kept.
  EXPECT_EQ(platform::SplitWords(GetParam().text), GetParam().words) << GetParam().text;
}

// A trailing lone backslash stays in the last word, and "don't" stays one word with its quote.
INSTANTIATE_TEST_SUITE_P(
    Table, Words,
    ::testing::Values(WordsCase{"", {}}, WordsCase{"   ", {}}, WordsCase{"/quiet", {"/quiet"}},
                      WordsCase{" -a  -b\t-c ", {"-a", "-b", "-c"}},
                      WordsCase{"\"two words\" 'and more'", {"two words", "and more"}},
                      WordsCase{"a\\ b", {"a b"}}, WordsCase{"x\"y z\"w", {"xy zw"}},
                      WordsCase{"\"\" ''", {"", ""}},
                      WordsCase{"\"a \\\"q\\\" \\$ \\n\"", {"a \"q\" $ \\n"}},
                      WordsCase{"'a \\\" b'", {"a \\\" b"}},
                      WordsCase{"$HOME `id` * ~ ; rm -rf / | x && y > z",
                                {"$HOME", "`id`", "*", "~", ";", "rm", "-rf", "/", "|", "x", "&&",
                                 "y", ">", "z"}},
                      WordsCase{"$(id)", {"$(id)"}}, WordsCase{"'open ended", {"'open", "ended"}},
                      WordsCase{"\"open ended", {"\"open", "ended"}},
                      WordsCase{"don't stop now", {"don't", "stop", "now"}},
                      WordsCase{"'a' b'", {"a", "b'"}}, WordsCase{"end\\", {"end\\"}}));

}  // namespace
