#include "launcher/clock_rule.h"

#include <algorithm>

#include "launcher/calendar.h"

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

std::int64_t MinuteOfSecond(std::int64_t utc) { return utc / 60 - (utc % 60 < 0 ? 1 : 0); }

std::int64_t OffsetAt(std::int64_t utc) { return SecondsOf(platform::LocalAt(utc)) - utc; }

RealMinute JudgeMinute(const platform::LocalTime& local, std::int64_t high) {
  RealMinute r;
  r.local = local;
  const std::int64_t at = LocalMinuteOf(local);
  r.repeated = at <= high;
  if (at > high + 1 && at - (high + 1) <= kLongestSkip) {
    r.skipped_from = high + 1;
    r.skipped_to = at;
  }
  return r;
}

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

bool MakesUpSkipped(EntryRule& rule, const RealMinute& r) {
  if (r.skipped_from >= r.skipped_to || !rule.FixedTime()) return false;
  for (std::int64_t at = r.skipped_from; at < r.skipped_to; ++at) {
    if (rule.Accepts(LocalAtMinute(at))) return true;
  }
  return false;
}

bool StartsAt(EntryRule& rule, const RealMinute& r) {
  if (rule.Accepts(r.local)) return !(r.repeated && rule.FixedTime());
  return MakesUpSkipped(rule, r);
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
