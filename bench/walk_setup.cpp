/*
 * Writes the settings files the walk benchmarks read and points the launcher's seams at them. A
 * folder's velmoran.ini is written first; EnterWalkFolder then names an executable in that folder,
 * fixes the fake clock and installs a shell whose launches all report success without starting
 * anything. WalkOnce and TickOnce can then run repeatedly, and LeaveWalkFolder restores the seams.
 */
#include "walk_setup.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "launcher/calendar.h"
#include "launcher/check_entries.h"
#include "launcher/started_programs.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "platform/shell.h"
#include "support/fake_clock.h"

namespace {

std::string executable;

std::string WalkExecutable() { return executable; }
platform::LaunchResult NoLaunch(void*, const char*, const char*, const char*, const char*, int) {
  return {true, ""};
}
platform::ProcessEnd StillRuns(platform::ProcessId) { return {}; }
void LetGo(platform::ProcessId) {}
void NoStop(platform::ProcessId, bool) {}
platform::LaunchResult NoOutputLaunch(const char*, const char*, const char*, const char*) {
  return {true, ""};
}
const platform::ShellFunctions kNoShell = {NoLaunch, StillRuns, LetGo, NoStop, NoOutputLaunch};

}  // namespace

void WriteWalkSettings(const std::string& folder, int n, const char* eol) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder + "/velmoran.ini", std::ios::binary);
  out << "[velmoran]" << eol << "Program=/opt/velmoran" << eol << "IniFile=" << eol
      << "LogFile=" << eol << "CheckPeriod=35" << eol;
  for (int i = 1; i <= n; ++i) {
    // With the clock at Monday 08:30 in December, Year, Month, Date, Day and Hour all match, but
    // Minute=0,45 does not take 30. So every entry is refused only at its last field.
    out << "[" << i << "]" << eol << "Year=all" << eol << "Month=December" << eol << "Date=all"
        << eol << "Day=Monday,Tuesday,Wednesday,Thursday,Friday" << eol << "Hour=8" << eol
        << "Minute=0,45" << eol << "Program=/usr/local/bin/task" << i << " --quiet" << eol;
  }
}

void WriteDueSettings(const std::string& folder, int n, bool output) {
  std::filesystem::create_directories(folder);
  const std::string job = folder + "/job";
  // The job file is given owner permissions so that each entry names a program file that could be
  // run.
  std::ofstream(job) << "#!/bin/sh\n";
  std::filesystem::permissions(job, std::filesystem::perms::owner_all);
  std::ofstream out(folder + "/velmoran.ini", std::ios::binary);
  out << "[velmoran]\nProgram=/opt/velmoran\nIniFile=\nLogFile=\nCheckPeriod=35\n";
  for (int i = 1; i <= n; ++i) {
    out << "[" << i << "]\n";
    if (output) out << "Output=out-" << i << ".txt\n";
    out << "Program=" << job << " --task " << i << "\n";
  }
}

void EnterWalkFolder(const std::string& folder) {
  executable = folder + platform::kPathSeparator + "velmoran" + platform::kExecutableExtension;
  platform::seams.ExecutablePath = WalkExecutable;
  // Monday 2026-12-14 08:30 UTC, a minute with starts due.
  platform::seams.Clock = kFakeClock;
  SetFakeZone(nullptr);
  SetFakeTrueTime(SecondsOf({2026, 12, 14, 2, 8, 30, 0}));
  platform::seams.Shell = kNoShell;
}

void LeaveWalkFolder() { platform::ResetSeams(); }

void WalkOnce() {
  // The minute gate is reset before each walk so that every call walks fully, even though the fake
  // time never moves.
  ResetMinuteGate();
  CheckEntries();
}

void FollowRunningPrograms(int n) {
  // Earlier followed starts are forgotten first, so n=0 leaves none followed.
  ForgetStarts();
  for (int i = 1; i <= n; ++i) {
    platform::LaunchResult launch{true, ""};
    launch.process = static_cast<platform::ProcessId>(i);
    FollowStart(std::to_string(i), "/usr/local/bin/task" + std::to_string(i) + " --quiet", launch);
  }
}

void TickOnce() {
  ReportEnds();
  WalkOnce();
}
