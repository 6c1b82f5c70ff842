// Where a program's words reach it as they are, with no shell between
// (Linux): what velmoran-check says of shell syntax, a tilde, and a script
// without its execute bit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "check/checker.h"
#include "support/sandbox.h"

namespace {

using check_tests::Checker;
using check_tests::MistakeCase;

// Adds the table of mistakes to the Checker sandbox, whose SetUp has already written tool.exe and
// set its execute bit.
class LiteralWords : public Checker, public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(LiteralWords, AreNamed) {
  // An opener on the PATH, as a desktop has one.
  Write("xdg-open", "#!/bin/sh\n");
  // Sets owner_all so the fake opener can be run; with PATH set to the sandbox alone, this is the
  // only opener there is.
  std::filesystem::permissions(Path("xdg-open"), std::filesystem::perms::owner_all);
  // The script's execute bit is left as written, unlike tool.exe's, so the checker finds a script
  // that cannot run.
  Write("stamp.sh", "#!/bin/sh\necho hi\n");
  // Only its first bytes tell: a script of 2 MiB is one too.
  Write("large.sh", "#!/bin/sh\n" + std::string(2u << 20, '#') + "\n");
  // PATH is saved so it can be put back, because the change is made to the test process's own
  // environment.
  const char* saved = std::getenv("PATH");
  const std::string path = saved != nullptr ? saved : "";
  // Only the sandbox folder is searched, so the result does not depend on what the machine running
  // the tests has installed.
  setenv("PATH", folder_.c_str(), 1);
  std::string entry = GetParam().entry;
  // Replaces each %s with the sandbox folder, searching again from the start after each
  // replacement; for example, "%s/tool.exe >> %s/out.txt" gets both of its paths.
  for (std::size_t at; (at = entry.find("%s")) != std::string::npos;) entry.replace(at, 2, folder_);
  // The case becomes section [2], after the [1] entry that Entry writes, which is why every case
  // expects "[2] Program".
  const Report report = Check(Entry("[2]\nProgram=" + entry + "\n"));
  // PATH is put back as soon as the check is done, so later tests see the original search path.
  setenv("PATH", path.c_str(), 1);
  bool found = false;
  // Whatever the case, no warning may take a literal word for a relative name or offer a short
  // form; only the warning the case names has to appear.
  for (const Warning& w : report.warnings) {
    EXPECT_EQ(w.problem.find("relative name"), std::string::npos) << w.problem;
    EXPECT_EQ(w.fix.find("short form"), std::string::npos) << w.fix;
    // Joining the problem and the fix with " / " lets a case's words run across both, as in
    // "...opened, not run / chmod +x".
    found |= w.where == GetParam().where &&
             (w.problem + " / " + w.fix).find(GetParam().words) != std::string::npos;
  }
  // On failure, the whole report text is printed to show which warnings did come.
  EXPECT_TRUE(found) << ReportText(report);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LiteralWords,
    ::testing::Values(
        MistakeCase{"a redirection", "%s/tool.exe >> %s/out.txt 2>&1", "[2] Program",
                    "velmoran starts programs without a shell, so 2>&1 and the rest"},
        MistakeCase{"an append and its fix", "%s/tool.exe >> out.txt", "[2] Program",
                    "-> Program=/bin/sh -c '"},
        MistakeCase{"a variable", "%s/tool.exe $HOME/x", "[2] Program", "so $HOME and the rest"},
        MistakeCase{"a pipe", "%s/tool.exe | wc", "[2] Program", "so | and the rest"},
        MistakeCase{"a shell named, then syntax for another", "/bin/sh %s/tool.exe > out",
                    "[2] Program", "so > and the rest"},
        MistakeCase{"a tilde", "~/bin/x", "[2] Program", "~ is not expanded"},
        MistakeCase{"a script without its execute bit", "%s/stamp.sh", "[2] Program",
                    "is a program without its execute bit: it will be opened, not run / chmod +x"},
        MistakeCase{"a large script without its execute bit", "%s/large.sh", "[2] Program",
                    "is a program without its execute bit: it will be opened, not run / chmod +x"},
        MistakeCase{"the quote trap without a short form", "\"%s/my tool.exe\"", "[2] Program",
                    "put an argument after the closing quote"}),
    ByCaseName());

}  // namespace
