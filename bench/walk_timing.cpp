// One minute's walk timed without a benchmark library, so the same figures
// can be had from velmoran.exe's own build under Wine. For each table size:
// the fastest and the median of several walks, and beside them one check of
// the settings file per settings operation of the same walk (the floor).
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "walk_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename Work>
std::pair<double, double> Time(Work work) {
  std::vector<double> runs;
  const auto start = Clock::now();
  while (runs.size() < 3 || (runs.size() < 50 && Clock::now() - start < std::chrono::seconds(2))) {
    const auto before = Clock::now();
    work();
    runs.push_back(Milliseconds(Clock::now() - before));
  }
  std::sort(runs.begin(), runs.end());
  return {runs.front(), runs[runs.size() / 2]};
}

}  // namespace

int main() {
  const int sizes[] = {1, 64, 512, 1024, 3000, 6000};
  const std::string root = (std::filesystem::temp_directory_path() / "velmoran-timing").string();
  for (int n : sizes) WriteWalkSettings(root + "/" + std::to_string(n), n, "\r\n");
  // A file changed in the last two seconds is read afresh at every use.
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  std::printf("%8s %22s %22s\n", "entries", "walk ms (min/median)", "floor ms (min/median)");
  for (int n : sizes) {
    const std::string folder = root + "/" + std::to_string(n);
    EnterWalkFolder(folder);
    const auto walk = Time(WalkOnce);
    LeaveWalkFolder();
    const std::string file = folder + "/velmoran.ini";
    const auto floor = Time([&] {
      for (int i = 0; i < 7 * n + 1; ++i) {
        struct stat st {};
        stat(file.c_str(), &st);
      }
    });
    std::printf("%8d %10.3f / %9.3f %10.3f / %9.3f\n", n, walk.first, walk.second, floor.first,
                floor.second);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(root);
  return 0;
}
