// A fixture that moves the program into an empty temporary folder, stops the
// clock at a moment of the test's choosing and records launches instead of
// making them. Everything is put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/fake_clock.h"

#include "platform/processes.h"

namespace platform {
struct LaunchResult;
}  // namespace platform

struct RecordedLaunch {
  std::string verb;
  std::string file;
  bool has_arguments = false;
  std::string arguments;
  std::string folder;
  int show = 0;
  std::string output;  // "" for a launch through the shell, which keeps none
};

struct RecordedStop {
  platform::ProcessId process;
  bool force;
};

class Sandbox : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // name inside the sandbox folder, joined with the platform's separator.
  std::string Path(const std::string& name) const;
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const;
  // The log's lines in the folder, without their dates: "<Word> <value>
  // (<reason>)", as log/events.h reads them back.
  std::vector<std::string> LogMessages(const std::string& name = "velmoran.log") const;
  // How many names the sandbox folder holds.
  int FileCount() const;

  // The executable's own path is folder + separator + this name.
  void SetExecutableName(const std::string& name) const;
  static void SetExecutablePath(const std::string& path);
  // Puts the clock at a local moment in a zone of UTC.
  static void SetClock(const platform::LocalTime& moment);
  // The true time, and the zone (null: UTC) that gives the local time: the
  // clock and LocalAt() agree, as the system's do.
  static void SetTrueTime(std::int64_t utc);
  static void SetZone(const FakeZone* zone);
  // Settings writes fail; reads see the file as it is.
  static void FailWrites(bool fail);
  // The next count writes of the key fail (a disk full just then); the
  // rest, and the reads, go to the file.
  static void FailNextWritesOf(const std::string& key, int count);
  // The settings file is unreadable to every profile function alike: reads
  // get their defaults, no section or key is listed, and writes fail.
  static void FailReads(bool fail);
  static const std::vector<RecordedLaunch>& Launches();
  // What the recorded launches report; by default, that they started.
  static void SetLaunchResult(const platform::LaunchResult& result);
  // Whether a recorded launch that started gives a process (the Nth such
  // launch gives process N, running until EndProcess); by default it does.
  static void SetLaunchesGiveProcesses(bool give);
  static void EndProcess(platform::ProcessId process, const platform::ProcessEnd& end);
  // The processes let go of, in order.
  static const std::vector<platform::ProcessId>& Forgotten();
  // The stops asked of processes, in order.
  static const std::vector<RecordedStop>& Stops();

  std::string folder_;

 private:
  mutable int writes_ = 0;
  mutable long long first_write_ = 0;  // in the file clock's own ticks
};

// A table case's description as a test name: letters and digits kept, the
// rest turned into "_".
std::string CaseName(const char* description);

// Names each case of a table after its name field:
// INSTANTIATE_TEST_SUITE_P(Table, Suite, Values(...), ByCaseName()).
struct ByCaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return CaseName(info.param.name);
  }
};
