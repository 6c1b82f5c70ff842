// A settings file velmoran will not use is said once in the log, and again
// only when the reason changes.
#include "app/refusals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/frm_velmoran.h"
#include "app/start_up.h"
#include "platform/paths.h"
#include "support/sandbox.h"

namespace {

using Refusals = Sandbox;

int LinesHolding(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(Refusals, AnUnusableFileIsSaidOnceInTheDefaultLog) {
  Write("velmoran.ini", "[velmoran]\nLogFile=\n[1]\nProgram=" + Path("a.exe") + "\n");
  Write("a.exe", "x");
  FailReads(true);
  Main();
  Timer1_Timer();
  Timer1_Timer();
  const std::string line = "Refused " + Path("velmoran.ini") + " (Permission denied)";
  EXPECT_EQ(LinesHolding(Read("velmoran.log"), line), 1) << Read("velmoran.log");
  EXPECT_TRUE(Launches().empty());
  // Usable again, then refused again: said again.
  FailReads(false);
  ReportRefusals();
  FailReads(true);
  ReportRefusals();
  EXPECT_EQ(LinesHolding(Read("velmoran.log"), line), 2);
}

// An IniFile target in a folder that is gone cannot be made: one line says
// so, not one a tick.
TEST_F(Refusals, AMissingTargetIsSaidOnce) {
  const std::string target = Path("gone") + platform::kPathSeparator + "velmoran.ini";
  Write("velmoran.ini",
        "[velmoran]\nIniFile=" + target + "\nLogFile=" + Path("velmoran.log") + "\n");
  Main();
  Timer1_Timer();
  Timer1_Timer();
  const std::string log = Read("velmoran.log");
  EXPECT_EQ(
      LinesHolding(log, "Missing " + target + " (its folder " + Path("gone") + " is not there"), 1)
      << log;
}

TEST_F(Refusals, AUsableFileSaysNothing) {
  Write("velmoran.ini", "[velmoran]\n");
  Main();
  Timer1_Timer();
  EXPECT_EQ(LinesHolding(Read("velmoran.log"), "Refused"), 0);
}

}  // namespace
