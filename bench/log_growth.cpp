// How much the log grows in a day for one entry that fails every minute,
// and for one whose hung run is skipped every minute: the lines and bytes a
// day of minute walks writes, on the fake clock, with launches that fail
// (or a program that never ends).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/calendar.h"
#include "launcher/check_entries.h"
#include "launcher/repeats.h"
#include "launcher/started_programs.h"
#include "platform/clock.h"
#include "platform/seams.h"
#include "platform/shell.h"
#include "support/fake_clock.h"

namespace {

const std::string kFolder =
    (std::filesystem::temp_directory_path() / "velmoran-log-growth").string();
std::string executable;

std::string Executable() { return executable; }
platform::LaunchResult Fails(void*, const char*, const char*, const char*, const char*, int) {
  return {false, "no program is associated with this file type"};
}
platform::LaunchResult Runs(void*, const char*, const char*, const char*, const char*, int) {
  return {true, "", 1};
}
platform::ProcessEnd NeverEnds(platform::ProcessId) { return {}; }
void LetGo(platform::ProcessId) {}
void NoStop(platform::ProcessId, bool) {}

void Day(const char* what, const char* if_running, platform::LaunchResult (*launch)(
                                                       void*, const char*, const char*,
                                                       const char*, const char*, int)) {
  std::filesystem::remove_all(kFolder);
  std::filesystem::create_directories(kFolder);
  std::ofstream(kFolder + "/job.txt") << "x";
  std::ofstream(kFolder + "/velmoran.ini")
      << "[velmoran]\nLogFile=" << kFolder << "/velmoran.log\n[1]\n"
      << if_running << "Program=" << kFolder << "/job.txt\n";
  executable = kFolder + "/velmoran";
  platform::seams.ExecutablePath = Executable;
  platform::seams.Clock = kFakeClock;
  platform::seams.Shell = {launch, NeverEnds, LetGo, NoStop, nullptr};
  SetFakeZone(nullptr);
  ResetWalk();
  ForgetStarts();
  ForgetRepeats();
  const std::int64_t start = SecondsOf({2026, 12, 14, 2, 0, 0, 0});
  for (int minute = 0; minute < 1440; ++minute) {
    SetFakeTrueTime(start + 60 * minute);
    ReportEnds();
    CheckEntries();
  }
  std::ifstream log(kFolder + "/velmoran.log");
  std::string line, first_problem;
  long lines = 0, bytes = 0, starts = 0, start_bytes = 0;
  while (std::getline(log, line)) {
    ++lines;
    bytes += static_cast<long>(line.size()) + 1;
    if (line.find(" Started ") != std::string::npos) {
      ++starts;
      start_bytes += static_cast<long>(line.size()) + 1;
    } else if (first_problem.empty()) {
      first_problem = line;
    }
  }
  // Unfolded, every minute that started nothing wrote its problem line.
  const long unfolded_bytes =
      start_bytes + (1440 - starts) * static_cast<long>(first_problem.size() + 1);
  std::printf("%-34s folded: %4ld lines %6ld bytes a day; a line a minute: 1440 lines %6ld bytes\n",
              what, lines, bytes, unfolded_bytes);
  platform::ResetSeams();
}

}  // namespace

int main() {
  Day("an entry that fails every minute", "", Fails);
  Day("a hung job under IfRunning=skip", "IfRunning=skip\n", Runs);
  std::filesystem::remove_all(kFolder);
  return 0;
}
