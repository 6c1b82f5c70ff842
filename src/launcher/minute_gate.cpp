#include "launcher/minute_gate.h"

#include <algorithm>

#include "launcher/calendar.h"

RealMinute MinuteGate::Judge(const platform::LocalTime& local) {
  const RealMinute r = JudgeMinute(local, local_high_);
  local_high_ = std::max(local_high_, LocalMinuteOf(local));
  return r;
}

GateStep MinuteGate::Pass(const platform::LocalTime& now) {
  GateStep step;
  const std::int64_t minute = MinuteOfSecond(now.utc);
  const std::string minute_of_hour = std::to_string(now.minute);
  if (!walked_ || utc_minute_ - minute >= kLongestCorrection) {
    // The first tick, or a clock set back by hours: nothing tells what was
    // walked. The plain rule holds: a walk when the minute of the hour is
    // another than the last.
    if (walked_ && minute_of_hour == last_minute_) return step;
    step.now.local = now;
    local_high_ = LocalMinuteOf(now);
  } else if (minute < utc_minute_) {
    // A correction: the local minutes it shows again were walked.
    step.now = Judge(now);
  } else {
    if (minute == utc_minute_) return step;
    std::int64_t first = utc_minute_ + 1;
    if (minute - first > kMostMissedMinutes) {
      first = minute - kMostMissedMinutes;
      local_high_ = std::max(local_high_, LocalMinuteOf(platform::LocalAt((first - 1) * 60)));
    }
    for (std::int64_t k = first; k < minute; ++k)
      step.missed.push_back(Judge(platform::LocalAt(k * 60)));
    step.now = Judge(now);
  }
  walked_ = true;
  utc_minute_ = minute;
  // Stored before the walk, so a tick later in this minute does nothing
  // however long the walk takes.
  last_minute_ = minute_of_hour;
  step.walk = true;
  return step;
}
