#include "app/frm_velmoran.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "settings/ini.h"
#include "support/sandbox.h"

namespace {

using Window = Sandbox;

// The last line names what the start line named, even when the file holds
// another Program (a write of it that failed, a refused file).
TEST_F(Window, TheCloseRequestLogsTheStartLinesPathOnce) {
  IniWrite("velmoran", "LogFile", Path("velmoran.log"));
  IniWrite("velmoran", "Program", "stale-path");
  Form_QueryUnload();
  EXPECT_EQ(Read("velmoran.log"), platform::FormatDateTime(platform::Now()) + " ShutDown " +
                                      ProgramPath() + platform::kLineEnd);
}

TEST_F(Window, TheTickRunsTheMinuteCheck) {
  Write("a.exe", "x");
  IniWrite("1", "Program", Path("a.exe"));
  Timer1_Timer();
  Timer1_Timer();  // the same minute: nothing more
  ASSERT_EQ(Launches().size(), 1u);
  EXPECT_EQ(Launches()[0].file, Path("a.exe"));
}

}  // namespace
