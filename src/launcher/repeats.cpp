#include "launcher/repeats.h"

#include <cstdint>
#include <map>

#include "log/log.h"
#include "platform/clock.h"

namespace {

struct Run {
  Event event;
  std::string value;
  std::string reason;
  std::int64_t said_at = 0;  // when a line of this run was last written
  long long count = 0;       // repeats since then
  platform::LocalTime first;  // the first of them
};

std::map<std::string, Run> runs;

// "...; again 59 times since 08:01:00": the line the repeats stand for,
// with their count and the time of the first.
void SayCount(Run& run) {
  if (run.count == 0) return;
  LogEvent(run.event, run.value,
           run.reason + "; again " + std::to_string(run.count) +
               (run.count == 1 ? " time since " : " times since ") +
               platform::FormatTimeOfDay(run.first));
  run.count = 0;
}

}  // namespace

void SayProblem(const std::string& section, Event event, const std::string& value,
                const std::string& reason) {
  const platform::LocalTime now = platform::Now();
  const auto found = runs.find(section);
  if (found != runs.end()) {
    Run& run = found->second;
    if (run.event == event && run.value == value && run.reason == reason) {
      if (run.count++ == 0) run.first = now;
      if (now.utc - run.said_at >= kRepeatsSaidEvery) {
        SayCount(run);
        run.said_at = now.utc;
      }
      return;
    }
    SayCount(run);
  }
  LogEvent(event, value, reason);
  runs[section] = Run{event, value, reason, now.utc, 0, now};
}

void EndRepeats(const std::string& section) {
  const auto found = runs.find(section);
  if (found == runs.end()) return;
  SayCount(found->second);
  runs.erase(found);
}

void EndAllRepeats() {
  for (auto& [section, run] : runs) SayCount(run);
  runs.clear();
}

void ForgetRepeats() { runs.clear(); }
