#include "launcher/started_programs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "launcher/matching.h"
#include "log/log.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/message_loop.h"
#include "platform/shell.h"
#include "settings/schema.h"

namespace {

struct Followed {
  platform::ProcessId process;
  std::string section;
  std::string value;
  platform::LocalTime started;
  StartTerms terms;
  std::int64_t stop_asked = 0;  // true time the stop was asked, 0 before
  bool forced = false;
};

// In the order of their starts, so the last one of a section is its latest.
std::vector<Followed> followed;
bool said_full = false;
bool changed = false;  // since KeepStarts last kept them

// The fields of a kept record, apart: no settings value holds this.
const char kApart = '\x1f';

// Windows' exception codes, a crash's exit code, read best in hex.
constexpr std::uint32_t kFirstCrashCode = 0xC0000000u;

// The Ended line, in the log and after the run's output.
void SayEnded(const Followed& f, const std::string& how) {
  LogEvent(Event::kEnded, f.value, how);
  if (!f.terms.output.empty()) {
    platform::AppendToFile(f.terms.output, kOutputHeader +
                                               platform::FormatDateTime(platform::Now()) + " " +
                                               EventMessage(Event::kEnded, f.value, how) +
                                               platform::kLineEnd);
  }
}

// Whether the program ended; if it ended badly, its line is written. One
// stopped for its time limit had its line when it was stopped.
bool Ended(const Followed& f) {
  const platform::ProcessEnd end = platform::PollProcess(f.process);
  if (!end.ended) return false;
  if (f.stop_asked == 0 && end.known && (end.code != 0 || !end.signal.empty())) {
    // The system's own measure, when it has one: the next tick may come
    // many seconds after the end.
    const std::int64_t ran =
        end.ran_ms >= 0 ? end.ran_ms / 1000 : platform::Now().utc - f.started.utc;
    SayEnded(f, EndText(end) + " after " + DurationText(std::max<std::int64_t>(ran, 0)));
  }
  platform::ForgetProcess(f.process);
  changed = true;
  return true;
}

// The time limit: a program past it is asked to end, with what it
// started, and said to have ended; what is left of it kStopGrace seconds
// later is ended by force. Its record stays until then, since what it
// started may outlive it. Returns whether the record is done with.
bool Done(Followed& f) {
  const std::int64_t now = platform::Now().utc;
  if (f.stop_asked != 0 && !f.forced) {
    if (now - f.stop_asked < kStopGrace) {
      platform::WakeWithin(static_cast<std::uint32_t>(kStopGrace - (now - f.stop_asked)) * 1000);
      return false;
    }
    platform::StopProcess(f.process, true);
    f.forced = true;
  }
  if (Ended(f)) return true;
  if (f.terms.timeout_minutes > 0 && f.stop_asked == 0 &&
      now - f.started.utc >= std::int64_t{f.terms.timeout_minutes} * 60) {
    platform::StopProcess(f.process, false);
    f.stop_asked = now;
    changed = true;
    SayEnded(f, "stopped after the " + std::to_string(f.terms.timeout_minutes) + " min time limit");
    platform::WakeWithin(static_cast<std::uint32_t>(kStopGrace) * 1000);
  }
  return false;
}

}  // namespace

void FollowStart(const std::string& section, const std::string& value,
                 const platform::LaunchResult& launch, const StartTerms& terms) {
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
  followed.push_back({launch.process, section, value, platform::Now(), terms});
  changed = true;
}

void ReportEnds() {
  followed.erase(std::remove_if(followed.begin(), followed.end(), Done), followed.end());
}

const platform::LocalTime* StillRunningSince(const std::string& section) {
  // One stopped for its time limit holds nothing back.
  const auto latest = std::find_if(followed.rbegin(), followed.rend(), [&](const Followed& f) {
    return f.section == section && f.stop_asked == 0;
  });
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

void KeepStarts() {
  if (!changed) return;
  changed = false;
  std::string text;
  for (const Followed& f : followed) {
    const std::string identity = platform::ProcessIdentity(f.process);
    if (identity.empty()) continue;
    text += identity + kApart + std::to_string(f.started.utc) + kApart +
            std::to_string(f.terms.timeout_minutes) + kApart + std::to_string(f.stop_asked) +
            kApart + f.section + kApart + f.terms.output + kApart + f.value + "\n";
  }
  platform::WriteClaimState(text);
}

void TakeBackStarts() {
  const std::string text = platform::ReadClaimState();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    for (std::size_t from = at; fields.size() < 7;) {
      const std::size_t apart = fields.size() < 6 ? text.find(kApart, from) : end;
      if (apart == std::string::npos || apart > end) break;
      fields.push_back(text.substr(from, apart - from));
      from = apart + 1;
    }
    at = end + 1;
    if (fields.size() != 7 || followed.size() >= kMostFollowed) continue;
    const platform::ProcessId process = platform::TakeBackProcess(fields[0]);
    if (process == 0) continue;
    Followed f{process, fields[4], fields[6],
               platform::LocalAt(std::strtoll(fields[1].c_str(), nullptr, 10)),
               {static_cast<int>(std::strtol(fields[2].c_str(), nullptr, 10)), fields[5]}};
    f.stop_asked = std::strtoll(fields[3].c_str(), nullptr, 10);
    followed.push_back(f);
  }
  changed = true;
  KeepStarts();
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
