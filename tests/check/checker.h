// The fixture of velmoran-check's tests: a settings file with one entry,
// checked at a fixed moment, and a table case of one mistake.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "check/report.h"
#include "platform/paths.h"
#include "support/sandbox.h"

namespace check_tests {

struct MistakeCase {
  const char* name;
  std::string entry;  // lines of [1] after "Program="; %s is an existing file
  const char* where;  // the warning's place
  const char* words;  // a piece of its problem or fix
};

inline void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

class Checker : public Sandbox {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    Write("tool.exe", "x");
    std::filesystem::permissions(Path("tool.exe"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
  Report Check(const std::string& settings) {
    Write("velmoran.ini", settings);
    return BuildReport(Path("velmoran" + std::string(platform::kExecutableExtension)),
                       {2026, 12, 14, 2, 8, 30, 0}, 3, std::nullopt);
  }
  std::string Entry(const std::string& lines) {
    return "[velmoran]\nCheckPeriod=35\nLogFile=\n[1]\nProgram=" + Path("tool.exe") + "\n" + lines;
  }
};

}  // namespace check_tests
