// What one minute's walk costs as the settings file grows, beside the floor
// it is measured against: one stat() of the settings file per settings
// operation of the same walk. Every entry reads all six fields and none is
// due, so the walk makes 7 operations per entry and one for the gap.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "launcher/check_entries.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/seams.h"
#include "platform/shell.h"

namespace {

const std::string kFolder =
    (std::filesystem::temp_directory_path() / "velmoran-bench").string();
std::string executable;

std::string BenchExecutable() { return executable; }
platform::LocalTime Monday0830() { return {2026, 12, 14, 2, 8, 30, 0}; }
std::intptr_t NoLaunch(void*, const char*, const char*, const char*, const char*, int) {
  return 42;
}

const int kSizes[] = {1, 8, 64, 512, 4096, 6000};

// n entries like a user writes them, each refused by its last field only.
void WriteSettings(const std::string& folder, int n, const char* eol) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder + "/velmoran.ini", std::ios::binary);
  out << "[velmoran]" << eol << "Program=/opt/velmoran" << eol << "IniFile=" << eol
      << "LogFile=" << eol << "CheckPeriod=35" << eol;
  for (int i = 1; i <= n; ++i) {
    out << "[" << i << "]" << eol << "Year=all" << eol << "Month=December" << eol << "Date=all"
        << eol << "Day=Monday,Tuesday,Wednesday,Thursday,Friday" << eol << "Hour=8" << eol
        << "Minute=0,45" << eol << "Program=/usr/local/bin/task" << i << " --quiet" << eol;
  }
}

std::string FolderFor(int n, bool cr_only) {
  return kFolder + "/" + (cr_only ? "cr-" : "lf-") + std::to_string(n);
}

// All files are written before any is measured, and left to age: a file
// changed within the last two seconds is read afresh at every use.
void PrepareOnce() {
  static const bool prepared = [] {
    for (int n : kSizes) {
      WriteSettings(FolderFor(n, false), n, "\n");
      WriteSettings(FolderFor(n, true), n, "\r");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    return true;
  }();
  (void)prepared;
}

void Walk(benchmark::State& state, bool cr_only) {
  PrepareOnce();
  const int n = static_cast<int>(state.range(0));
  executable = FolderFor(n, cr_only) + "/velmoran";
  platform::seams.ExecutablePath = BenchExecutable;
  platform::seams.Now = Monday0830;
  platform::seams.ShellExecuteA = NoLaunch;
  for (auto _ : state) {
    LastMinute.clear();
    CheckEntries();
  }
  state.SetComplexityN(n);
  platform::ResetSeams();
}

void BM_MinuteWalk(benchmark::State& state) { Walk(state, false); }
void BM_MinuteWalkCrOnly(benchmark::State& state) { Walk(state, true); }

void BM_OneStatPerOperation(benchmark::State& state) {
  PrepareOnce();
  const int n = static_cast<int>(state.range(0));
  const std::string file = FolderFor(n, false) + "/velmoran.ini";
  const int operations = 7 * n + 1;
  for (auto _ : state) {
    for (int i = 0; i < operations; ++i) {
      struct stat st {};
      benchmark::DoNotOptimize(stat(file.c_str(), &st));
    }
  }
  state.SetComplexityN(n);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_MinuteWalk)->Apply(Sizes);
BENCHMARK(BM_MinuteWalkCrOnly)->Apply(Sizes);
BENCHMARK(BM_OneStatPerOperation)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(kFolder);
  return 0;
}
