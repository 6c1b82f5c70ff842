// What the system's zone alone says of real minutes, for velmoran-check's
// search and notes: the walk itself judges each minute by what it saw.
#include <algorithm>

#include "launcher/calendar.h"
#include "launcher/clock_rule.h"

namespace {

// The last true second in [low, high) still at low's offset, high being at
// another: halved down to the second.
std::int64_t LastAtOffsetOf(std::int64_t low, std::int64_t high) {
  const std::int64_t offset = OffsetAt(low);
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (OffsetAt(middle) == offset ? low : high) = middle;
  }
  return low;
}

// The latest local minute shown in the day or so before the true minute.
std::int64_t HighBefore(std::int64_t utc_minute) {
  const std::int64_t before = (utc_minute - 1) * 60;
  std::int64_t high = LocalMinuteOf(platform::LocalAt(before));
  const std::int64_t start = (utc_minute - kLongestSkip) * 60;
  if (OffsetAt(start) > OffsetAt(before)) {
    // The clock went back in that span: the latest minute shown is the
    // last one before it did.
    const std::int64_t last = LastAtOffsetOf(start, before);
    high = std::max(high, LocalMinuteOf(platform::LocalAt(last)));
  }
  return high;
}

}  // namespace

RealMinute RealMinuteAt(std::int64_t utc_minute) {
  return JudgeMinute(platform::LocalAt(utc_minute * 60), HighBefore(utc_minute));
}

std::vector<std::int64_t> TrueMinutesOf(std::int64_t local_minute) {
  const std::int64_t local = local_minute * 60;
  // A day either side brackets any one change of offset.
  std::int64_t guesses[2] = {local - OffsetAt(local - 86400), local - OffsetAt(local + 86400)};
  if (guesses[0] > guesses[1]) std::swap(guesses[0], guesses[1]);
  std::vector<std::int64_t> found;
  for (int i = 0; i < 2; ++i) {
    if (i == 1 && guesses[1] == guesses[0]) break;
    if (LocalMinuteOf(platform::LocalAt(guesses[i])) == local_minute) {
      found.push_back(MinuteOfSecond(guesses[i]));
    }
  }
  return found;
}

std::vector<ClockChange> ClockChangesFrom(std::int64_t from, int days) {
  std::vector<ClockChange> changes;
  std::int64_t offset = OffsetAt(from);
  for (int day = 1; day <= days; ++day) {
    const std::int64_t end = from + day * 86400;
    const std::int64_t next = OffsetAt(end);
    if (next == offset) continue;
    changes.push_back({LastAtOffsetOf(end - 86400, end) + 1, offset, next});
    offset = next;
  }
  return changes;
}
