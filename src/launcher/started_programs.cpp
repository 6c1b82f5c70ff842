#include "launcher/started_programs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "launcher/matching.h"
#include "log/log.h"
#include "platform/shell.h"

namespace {

struct Followed {
  platform::ProcessId process;
  std::string section;
  std::string value;
  platform::LocalTime started;
};

// In the order of their starts, so the last one of a section is its latest.
std::vector<Followed> followed;
bool said_full = false;

// Windows' exception codes, a crash's exit code, read best in hex.
constexpr std::uint32_t kFirstCrashCode = 0xC0000000u;

// Whether the program ended; if it ended badly, its line is written.
bool Ended(const Followed& f) {
  const platform::ProcessEnd end = platform::PollProcess(f.process);
  if (!end.ended) return false;
  if (end.code != 0 || !end.signal.empty()) {
    // The system's own measure, when it has one: the next tick may come
    // many seconds after the end.
    const std::int64_t ran =
        end.ran_ms >= 0 ? end.ran_ms / 1000 : platform::Now().utc - f.started.utc;
    LogEvent(Event::kEnded, f.value,
             EndText(end) + " after " + DurationText(std::max<std::int64_t>(ran, 0)));
  }
  platform::ForgetProcess(f.process);
  return true;
}

}  // namespace

void FollowStart(const std::string& section, const std::string& value,
                 const platform::LaunchResult& launch) {
  if (launch.process == 0) return;
  if (followed.size() >= kMostFollowed) {
    if (!said_full) {
      LogEvent(Event::kUnfollowed, value,
               std::to_string(kMostFollowed) +
                   " started programs are followed already: until one of them ends, further "
                   "starts are neither logged when they end nor held back while they run");
    }
    said_full = true;
    platform::ForgetProcess(launch.process);
    return;
  }
  said_full = false;
  followed.push_back({launch.process, section, value, platform::Now()});
}

void ReportEnds() {
  followed.erase(std::remove_if(followed.begin(), followed.end(), Ended), followed.end());
}

const platform::LocalTime* StillRunningSince(const std::string& section) {
  const auto latest = std::find_if(followed.rbegin(), followed.rend(),
                                   [&](const Followed& f) { return f.section == section; });
  if (latest == followed.rend()) return nullptr;
  // It may have ended since the tick looked: its end is told first.
  if (Ended(*latest)) {
    followed.erase(std::next(latest).base());
    return nullptr;
  }
  return &latest->started;
}

void ForgetStarts() {
  for (const Followed& f : followed) platform::ForgetProcess(f.process);
  followed.clear();
  said_full = false;
}

std::string EndText(const platform::ProcessEnd& end) {
  if (!end.signal.empty()) return "killed by " + end.signal;
  if (end.code >= kFirstCrashCode) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(end.code));
    return std::string("exit code ") + hex;
  }
  return "exit code " + std::to_string(end.code);
}

std::string DurationText(std::int64_t seconds) {
  if (seconds < 60) return std::to_string(seconds) + " s";
  const std::int64_t minutes = seconds / 60;
  if (minutes < 60) return std::to_string(minutes) + " min " + std::to_string(seconds % 60) + " s";
  return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

std::string SinceText(const platform::LocalTime& started, const platform::LocalTime& now) {
  // In the format of the line's own date.
  return DateText(started) == DateText(now) ? platform::FormatTimeOfDay(started)
                                            : platform::FormatDateTime(started);
}
