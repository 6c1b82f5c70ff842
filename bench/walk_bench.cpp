// What one minute's walk costs as the settings file grows: every entry is
// read afresh from the file, and the section list is read anew for each
// number, so the walk grows with the square of the number of entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/check_entries.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "platform/shell.h"

namespace {

std::string folder;

std::string BenchExecutable() { return folder + "/velmoran"; }
platform::LocalTime Monday0830() {
  platform::LocalTime t;
  t.year = 2026;
  t.month = 12;
  t.day = 14;
  t.weekday = 2;
  t.hour = 8;
  t.minute = 30;
  return t;
}
std::intptr_t NoLaunch(void*, const char*, const char*, const char*, const char*, int) {
  return 42;
}

// n entries like a user writes them, none of them due at 08:30.
void WriteSettings(int n) {
  std::ofstream out(folder + "/velmoran.ini", std::ios::binary);
  out << "[velmoran]\nProgram=/opt/velmoran\nIniFile=\nLogFile=\nCheckPeriod=35\n";
  for (int i = 1; i <= n; ++i) {
    out << "[" << i << "]\nDay=Monday,Tuesday,Wednesday,Thursday,Friday\nHour=9\nMinute=0,30\n"
        << "Program=/usr/local/bin/task" << i << " --quiet\n";
  }
}

void BM_MinuteWalk(benchmark::State& state) {
  folder = (std::filesystem::temp_directory_path() / "velmoran-bench").string();
  std::filesystem::create_directories(folder);
  platform::seams.ExecutablePath = BenchExecutable;
  platform::seams.Now = Monday0830;
  platform::seams.ShellExecuteA = NoLaunch;
  WriteSettings(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    LastMinute.clear();
    CheckEntries();
  }
  state.SetComplexityN(state.range(0));
  platform::ResetSeams();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MinuteWalk)
    ->RangeMultiplier(4)
    ->Range(1, 1024)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
