// What one minute's walk costs as the settings file grows, beside the floor
// it is measured against: one stat() of the settings file per settings
// operation of the same walk. Every entry reads all six fields and none is
// due, so the walk makes 7 operations per entry and one for the gap.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "walk_setup.h"

namespace {

const std::string kFolder =
    (std::filesystem::temp_directory_path() / "velmoran-bench").string();

const int kSizes[] = {1, 8, 64, 512, 4096, 6000};

std::string FolderFor(int n, bool cr_only) {
  return kFolder + "/" + (cr_only ? "cr-" : "lf-") + std::to_string(n);
}

// All files are written before any is measured, and left to age: a file
// changed a moment ago is read afresh at every use.
void PrepareOnce() {
  static const bool prepared = [] {
    for (int n : kSizes) {
      WriteWalkSettings(FolderFor(n, false), n, "\n");
      WriteWalkSettings(FolderFor(n, true), n, "\r");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    return true;
  }();
  (void)prepared;
}

void Walk(benchmark::State& state, bool cr_only) {
  PrepareOnce();
  const int n = static_cast<int>(state.range(0));
  EnterWalkFolder(FolderFor(n, cr_only));
  for (auto _ : state) WalkOnce();
  state.SetComplexityN(n);
  LeaveWalkFolder();
}

void BM_MinuteWalk(benchmark::State& state) { Walk(state, false); }

// The walk that comes right after a write (velmoran's own start-up writes,
// or an editor's save): the file's times are set to now before each walk,
// outside the measured time.
void BM_MinuteWalkJustWritten(benchmark::State& state) {
  PrepareOnce();
  const int n = static_cast<int>(state.range(0));
  const std::string folder = FolderFor(n, false);
  const std::string file = folder + "/velmoran.ini";
  EnterWalkFolder(folder);
  for (auto _ : state) {
    state.PauseTiming();
    utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
    state.ResumeTiming();
    WalkOnce();
  }
  state.SetComplexityN(n);
  LeaveWalkFolder();
}
// A tick's whole work while 1,000 started programs are followed: each is
// looked at, then the walk.
void BM_TickFollowing1000(benchmark::State& state) {
  PrepareOnce();
  const int n = static_cast<int>(state.range(0));
  EnterWalkFolder(FolderFor(n, false));
  FollowRunningPrograms(1000);
  for (auto _ : state) TickOnce();
  state.SetComplexityN(n);
  FollowRunningPrograms(0);
  LeaveWalkFolder();
}

void BM_MinuteWalkCrOnly(benchmark::State& state) { Walk(state, true); }

// A minute in which every one of 1,000 entries is due and starts (the
// launch itself swallowed), with Output= or without: the header line each
// run's file gets, and the file's judged open, are the difference.
void DueMinute(benchmark::State& state, bool output) {
  const std::string folder = kFolder + (output ? "/due-output" : "/due-plain");
  WriteDueSettings(folder, 1000, output);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EnterWalkFolder(folder);
  for (auto _ : state) WalkOnce();
  LeaveWalkFolder();
}
void BM_DueMinute1000(benchmark::State& state) { DueMinute(state, false); }
void BM_DueMinute1000Output(benchmark::State& state) { DueMinute(state, true); }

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
BENCHMARK(BM_MinuteWalkJustWritten)->Apply(Sizes);
BENCHMARK(BM_TickFollowing1000)->Apply(Sizes);
BENCHMARK(BM_OneStatPerOperation)->Apply(Sizes);
BENCHMARK(BM_DueMinute1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueMinute1000Output)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(kFolder);
  return 0;
}
