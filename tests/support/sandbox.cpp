/*
 * Provides the Sandbox fixture and its fakes: each test gets a fresh temporary folder, a faked
 * executable path, the fake clock and a recording shell, installed through platform::seams. The
 * shell's launches, processes, forgotten ids and stops, and the switches that make profile
 * functions fail, live in file-scope variables that SetUp clears before every test and the
 * fixture's accessors expose. TearDown forgets started programs while the recording shell is still
 * installed, then restores the real seams and removes the folder.
 */
#include "support/sandbox.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>

#include "app/refusals.h"
#include "launcher/calendar.h"
#include "launcher/check_entries.h"
#include "launcher/launch_entry.h"
#include "launcher/repeats.h"
#include "log/log.h"
#include "launcher/started_programs.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/shell.h"

namespace fs = std::filesystem;

namespace {

std::string executable_path;
std::vector<RecordedLaunch> launches;
platform::LaunchResult launch_result{true, ""};
bool follow_launches = true;

std::string FakeExecutablePath() { return executable_path; }
// Reports every write as failed and changes no file.
bool FailingWrite(const char*, const char*, const char*, const char*) { return false; }

std::string failing_key;
int failing_writes = 0;

// Only writes of failing_key fail, and only while the counter lasts: after
// FailNextWritesOf("LogFile", 2) the first two LogFile writes fail and the third reaches the real
// profile function; a null key never fails.
bool SometimesFailingWrite(const char* section, const char* key, const char* value,
                           const char* file) {
  if (key != nullptr && failing_key == key && failing_writes > 0) {
    --failing_writes;
    return false;
  }
  return platform::SystemProfile.WritePrivateProfileStringA(section, key, value, file);
}

// What the platform gives for a file it cannot open: the default, and no
// names at all.
std::uint32_t FailingRead(const char*, const char* key, const char* default_value, char* buffer,
                          std::uint32_t room, const char*) {
  // A key read gets the default cut to room - 1 characters and terminated, e.g. "abc" with room 3
  // gives "ab" and returns 2; a listing, with a null key, gets nothing, and the NUL at buffer[1]
  // ends it as an empty double-NUL list where room allows.
  if (room == 0) return 0;
  const std::string fallback = key != nullptr && default_value != nullptr ? default_value : "";
  const std::size_t n = std::min<std::size_t>(fallback.size(), room - 1);
  fallback.copy(buffer, n);
  buffer[n] = '\0';
  if (key == nullptr && room > 1) buffer[1] = '\0';
  return static_cast<std::uint32_t>(n);
}

bool NothingListed(const char*, const char*, std::uint32_t, const char*) { return false; }

// Every path is refused as unreadable, with EACCES as the error.
platform::Refusal Unreadable(const char*) { return {platform::RefusalCode::kUnreadable, EACCES}; }

// A file no one can read: every profile function finds nothing in it, and
// a write leaves it alone, as for a file that cannot be opened.
const platform::ProfileFunctions kUnreadable = {FailingRead, NothingListed, FailingWrite,
                                                Unreadable};

// The processes of the recorded launches: the Nth launch that started gets
// process N, which runs until EndProcess ends it.
std::vector<platform::ProcessEnd> processes;
// Ids passed to ForgetRecorded, and each stop request with its force flag, in call order.
std::vector<platform::ProcessId> forgotten;
std::vector<RecordedStop> stops;

// Null strings are recorded as empty, with a separate flag telling a null argument list from an
// empty one. Each started launch, while launches give processes, appends a running process and
// returns its 1-based id: the second such launch gets process 2.
platform::LaunchResult RecordLaunch(void*, const char* verb, const char* file,
                                    const char* arguments, const char* folder, int show) {
  launches.push_back({verb ? verb : "", file ? file : "", arguments != nullptr,
                      arguments ? arguments : "", folder ? folder : "", show});
  platform::LaunchResult result = launch_result;
  if (result.started && follow_launches) {
    processes.emplace_back();
    result.process = processes.size();
  }
  return result;
}

platform::LaunchResult RecordOutputLaunch(const char* file, const char* arguments,
                                          const char* folder, const char* output) {
  // Goes through RecordLaunch with an empty verb and show 0, then adds the output to the record it
  // just pushed.
  const platform::LaunchResult result = RecordLaunch(nullptr, "", file, arguments, folder, 0);
  launches.back().output = output;
  return result;
}

platform::ProcessEnd PollRecorded(platform::ProcessId process) {
  // Process N is processes[N - 1]; 0 and ids past the list give a default ProcessEnd.
  if (process == 0 || process > processes.size()) return {};
  return processes[process - 1];
}

void ForgetRecorded(platform::ProcessId process) { forgotten.push_back(process); }

void StopRecorded(platform::ProcessId process, bool force) { stops.push_back({process, force}); }
const platform::ShellFunctions kRecordingShell = {RecordLaunch, PollRecorded, ForgetRecorded,
                                                  StopRecorded, RecordOutputLaunch};

}  // namespace

// folder_ is set before SetExecutableName, which builds its path from it; the zone starts as null,
// read as UTC, and every recorded list and module state is cleared so no test sees another's.
void Sandbox::SetUp() {
  std::random_device random;
  fs::path dir = fs::temp_directory_path() / ("velmoran-test-" + std::to_string(random()));
  fs::create_directories(dir);
  folder_ = dir.string();
  SetExecutableName(std::string("velmoran") + platform::kExecutableExtension);
  platform::seams.Clock = kFakeClock;
  SetFakeZone(nullptr);
  platform::seams.Shell = kRecordingShell;
  SetFakeTrueTime(SecondsOf({2026, 12, 14, 2, 8, 30, 12}));
  launches.clear();
  launch_result = {true, ""};
  follow_launches = true;
  processes.clear();
  forgotten.clear();
  stops.clear();
  ForgetStarts();
  // Cleared a second time so that nothing ForgetStarts() passes to ForgetRecorded is left in the
  // list.
  forgotten.clear();
  ResetWalk();
  ResetRefusals();
  ForgetRepeats();
  ForgetMistakes();
  ReopenLog();
}

void Sandbox::TearDown() {
  ForgetStarts();
  platform::ResetSeams();
  std::error_code ignored;
  // The error_code overload does not throw, so a folder that cannot be removed does not change the
  // test's outcome.
  fs::remove_all(folder_, ignored);
}

std::string Sandbox::Path(const std::string& name) const {
  return folder_ + platform::kPathSeparator + name;
}

// A missing file gives no messages; a trailing '\r' is cut, lines that parse as events become
// their message text, and any other line is kept as it stands.
std::vector<std::string> Sandbox::LogMessages(const std::string& name) const {
  std::vector<std::string> messages;
  std::istringstream log(Exists(name) ? Read(name) : "");
  std::string line;
  while (std::getline(log, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<EventLine> read = ReadEventLine(line);
    messages.push_back(read ? EventMessage(read->event, read->value, read->reason) : line);
  }
  return messages;
}

// Binary mode keeps "\r\n" as written; a missing file gives an empty string.
std::string Sandbox::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Sandbox::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary) << bytes;
  // As if saved earlier: velmoran waits before it writes a file saved less
  // than a second ago, as a save may still be under way. Each write of a
  // test gets a second of its own, later than the last, since kernel32
  // tells a file's versions apart by that time (at a second's grain under
  // Wine): counted on from an hour before the test's first write, so no two
  // writes share a second however slowly the test runs.
  using Clock = fs::file_time_type::clock;
  // first_write_ is a tick count of the file clock, fixed at the first Write of the test; each
  // later Write adds one second to it.
  if (writes_ == 0) {
    first_write_ = (Clock::now() - std::chrono::hours(1)).time_since_epoch().count();
  }
  const fs::file_time_type stamp{fs::file_time_type::duration(first_write_)};
  std::error_code ignored;
  // Example: the third Write of a test stamps its file first_write_ + 2 s, whatever the real time;
  // a failure to set the time is ignored.
  fs::last_write_time(Path(name), stamp + std::chrono::seconds(writes_++), ignored);
}

bool Sandbox::Exists(const std::string& name) const { return fs::exists(Path(name)); }

int Sandbox::FileCount() const {
  int files = 0;
  // Subfolders count as entries too.
  for (auto it = fs::directory_iterator(folder_); it != fs::directory_iterator(); ++it) ++files;
  return files;
}

void Sandbox::SetExecutableName(const std::string& name) const { SetExecutablePath(Path(name)); }

void Sandbox::SetExecutablePath(const std::string& path) {
  executable_path = path;
  // Installs the seam again on each call, so a path set after ResetSeams takes effect.
  platform::seams.ExecutablePath = FakeExecutablePath;
}

// The zone goes back to null, so the moment given is taken as UTC and becomes the true time.
void Sandbox::SetClock(const platform::LocalTime& moment) {
  SetFakeZone(nullptr);
  SetFakeTrueTime(SecondsOf(moment));
}

void Sandbox::SetTrueTime(std::int64_t utc) { SetFakeTrueTime(utc); }

void Sandbox::SetZone(const FakeZone* fake) { SetFakeZone(fake); }

// Starting from the system's functions also undoes FailNextWritesOf and FailReads.
void Sandbox::FailWrites(bool fail) {
  platform::seams.Profile = platform::SystemProfile;
  if (fail) platform::seams.Profile.WritePrivateProfileStringA = FailingWrite;
}

void Sandbox::FailNextWritesOf(const std::string& key, int count) {
  failing_key = key;
  failing_writes = count;
  platform::seams.Profile = platform::SystemProfile;
  platform::seams.Profile.WritePrivateProfileStringA = SometimesFailingWrite;
}

// Either way the write switches are undone, since the whole function set is replaced.
void Sandbox::FailReads(bool fail) {
  platform::seams.Profile = fail ? kUnreadable : platform::SystemProfile;
}

const std::vector<RecordedLaunch>& Sandbox::Launches() { return launches; }

void Sandbox::SetLaunchResult(const platform::LaunchResult& result) { launch_result = result; }

void Sandbox::SetLaunchesGiveProcesses(bool give) { follow_launches = give; }

// The id must be one a started launch returned; ended is set whatever end says, so PollRecorded
// reports the process as over.
void Sandbox::EndProcess(platform::ProcessId process, const platform::ProcessEnd& end) {
  ASSERT_GE(process, 1u);
  ASSERT_LE(process, processes.size());
  processes[process - 1] = end;
  processes[process - 1].ended = true;
}

const std::vector<platform::ProcessId>& Sandbox::Forgotten() { return forgotten; }
const std::vector<RecordedStop>& Sandbox::Stops() { return stops; }

// Every character that is not a letter or digit becomes '_', so "a deny entry first" names its
// test a_deny_entry_first; the unsigned char cast keeps std::isalnum defined for bytes above 127.
std::string CaseName(const char* description) {
  std::string name;
  for (const char* p = description; *p != '\0'; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}
