// A few hundred settings files made at random from a fixed seed (blanks,
// quotes, comments, CR/LF/CR-only mixes, duplicate sections and keys, letter
// case, missing brackets, values around 254 characters, byte-order marks),
// each asked the same questions: values, key lists and section lists. The
// answers kernel32 gave under Wine are kept in profile_answers.txt; both
// builds must give them, except where the table of kernel32's quirks below
// says why ours differ.
//
// To record kernel32's answers again, run the Windows test binary with
// VELMORAN_RECORD_ANSWERS set:
//   VELMORAN_RECORD_ANSWERS=1 cmake/wine-run.sh build/windows/tests/velmoran_tests.exe
//     --gtest_filter=ProfileDifferential.*
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/sandbox.h"

#ifndef VELMORAN_ANSWERS_FILE
#error "VELMORAN_ANSWERS_FILE names the recorded answers"
#endif

namespace {

constexpr int kFiles = 300;

// splitmix64: the same numbers on every compiler and platform.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }
};

const char* const kSections[] = {"s", "S", "velmoran", "1", "01", "2", "a b"};
const char* const kKeys[] = {"k", "K", "Program", "Hour", "x y"};
const char* const kBlanks[] = {"", "", "", " ", "  ", "\t"};
const char* const kEnds[] = {"\n", "\n", "\r\n", "\r\n", "\r"};

std::string Value(Random& r) {
  static const char* const kShapes[] = {"v", "a b", "\"q\"", "'q'", "\"half", "x=y", ";not", ""};
  if (r.OneIn(8)) return std::string(250 + r.Below(10), 'w');
  std::string v = r.Pick(kShapes);
  if (r.OneIn(4)) v = "\"" + v + "\"";
  return v;
}

// One random settings file, as 8-bit text before its encoding.
std::string Text(Random& r) {
  std::string text;
  const int lines = 1 + r.Below(24);
  for (int i = 0; i < lines; ++i) {
    const std::string blank = r.Pick(kBlanks);
    switch (r.Below(10)) {
      case 0:
      case 1:
        text += blank + "[" + r.Pick(kBlanks) + r.Pick(kSections) + r.Pick(kBlanks) + "]" + blank;
        break;
      case 2:
        text += blank + "[" + r.Pick(kSections);  // a bracket never closed
        break;
      case 3:
        text += ";" + std::string(r.Pick(kKeys)) + "=c";
        break;
      case 4:
        text += r.OneIn(2) ? "" : blank;
        break;
      case 5:
        text += std::string(r.Pick(kKeys));  // no equals sign
        break;
      default:
        text += blank + r.Pick(kKeys) + r.Pick(kBlanks) + "=" + r.Pick(kBlanks) + Value(r) + blank;
    }
    if (i + 1 < lines || !r.OneIn(4)) text += r.Pick(kEnds);
  }
  return text;
}

std::string Utf16(const std::string& ascii, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

// The bytes of file n: mostly plain, some with a byte-order mark.
std::string FileBytes(int n) {
  Random r{static_cast<std::uint64_t>(n) * 7919u + 1};
  const std::string text = Text(r);
  switch (r.Below(12)) {
    case 0:
      return "\xEF\xBB\xBF" + text;
    case 1:
      return Utf16(text, false);
    case 2:
      return Utf16(text, true);
    default:
      return text;
  }
}

std::string Escaped(const std::string& answer) {
  std::string out;
  for (unsigned char c : answer) {
    if (c == '\0') {
      out += "\\0";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7f) {
      const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Every question asked of one file, one answer line each.
std::vector<std::string> Answers(const std::string& path) {
  std::vector<std::string> answers;
  auto ask = [&](const std::string& question, const char* section, const char* key,
                 std::uint32_t room) {
    std::vector<char> buffer(room + 1, '#');
    const std::uint32_t n =
        platform::GetPrivateProfileStringA(section, key, "dflt", buffer.data(), room, path.c_str());
    answers.push_back(question + " = " + Escaped(std::string(buffer.data(), n)));
  };
  ask("sections/255", nullptr, "", 255);
  ask("sections/9", nullptr, "", 9);
  for (const char* section : kSections) {
    ask(std::string("[") + section + "] keys/255", section, nullptr, 255);
    for (const char* key : kKeys) ask(std::string("[") + section + "] " + key, section, key, 255);
  }
  ask("[ s ] k", " s ", "k", 255);
  ask("[s] k, room 8", "s", "k", 8);
  return answers;
}

std::vector<std::string> RecordedAnswers() {
  std::ifstream in(VELMORAN_ANSWERS_FILE, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where our reader knowingly answers otherwise than kernel32, and why.
struct Quirk {
  const char* question_part;  // the difference is in an answer to such a question
  const char* reason;
};
const Quirk kQuirks[] = {
    {"", nullptr},  // none known yet
};

bool Known(const std::string& question) {
  for (const Quirk& quirk : kQuirks) {
    if (quirk.reason != nullptr && question.find(quirk.question_part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

using ProfileDifferential = Sandbox;

TEST_F(ProfileDifferential, AnswersAsKernel32Does) {
  std::vector<std::string> answers;
  for (int n = 0; n < kFiles; ++n) {
    // Each file under its own name: kernel32 keeps files it has read.
    const std::string name = "p" + std::to_string(n) + ".ini";
    Write(name, FileBytes(n));
    for (const std::string& answer : Answers(Path(name))) {
      answers.push_back("file " + std::to_string(n) + " " + answer);
    }
  }
  if (std::getenv("VELMORAN_RECORD_ANSWERS") != nullptr) {
    std::ofstream out(VELMORAN_ANSWERS_FILE, std::ios::binary);
    for (const std::string& line : answers) out << line << '\n';
    GTEST_SKIP() << "recorded " << answers.size() << " answers";
  }
  const std::vector<std::string> recorded = RecordedAnswers();
  ASSERT_EQ(recorded.size(), answers.size())
      << "record the answers again (see the top of this file)";
  int differences = 0;
  const std::size_t per_file = answers.size() / kFiles;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (answers[i] == recorded[i] || Known(answers[i])) continue;
    if (++differences <= 20) {
      ADD_FAILURE() << "ours:     " << answers[i] << "\nkernel32: " << recorded[i]
                    << "\nthe file: " << Escaped(FileBytes(static_cast<int>(i / per_file)));
    }
  }
  EXPECT_EQ(differences, 0) << "of " << answers.size() << " answers";
}

}  // namespace
