/*
 * Decides whether an entry starts at a real minute, given what the local clock did just before it.
 * JudgeMinute marks a minute as repeated or skipping by comparing its local minute count with the
 * highest seen, and StartsAt combines that with the rule's own answer.
 */
#include "launcher/clock_rule.h"

#include <algorithm>

#include "launcher/calendar.h"

std::int64_t MinuteOfSecond(std::int64_t utc) { return utc / 60 - (utc % 60 < 0 ? 1 : 0); }

std::int64_t OffsetAt(std::int64_t utc) { return SecondsOf(platform::LocalAt(utc)) - utc; }

RealMinute JudgeMinute(const platform::LocalTime& local, std::int64_t high) {
  RealMinute r;
  r.local = local;
  const std::int64_t at = LocalMinuteOf(local);
  r.repeated = at <= high;
  // A step of exactly one minute is ordinary, and a jump longer than kLongestSkip is left
  // unmarked.
  if (at > high + 1 && at - (high + 1) <= kLongestSkip) {
    r.skipped_from = high + 1;
    r.skipped_to = at;
  }
  return r;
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
