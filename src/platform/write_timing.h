// When the settings writers of both systems change a file that someone may
// be saving at the same moment.
#pragma once

#include <cstdint>

namespace platform {

// An editor may save a file in place: it cuts the file short, then writes
// it in pieces. A file changed less than this ago may be in the middle of
// such a save, so a writer waits until it has been still this long. The
// writer's own last write does not count.
constexpr std::int64_t kSettleMs = 1000;

// A stamp further ahead of the clock than this is no save in progress but a
// clock that was (or is, on a file server) ahead: it counts as settled.
constexpr std::int64_t kFutureStampMs = 5000;

// The one rule of both writers: a file last changed age_ns ago (negative:
// stamped ahead of the clock) is settled, and may be changed, when it has
// been still for kSettleMs, or is stamped further ahead than kFutureStampMs.
constexpr bool Settled(std::int64_t age_ns) {
  return age_ns >= kSettleMs * 1'000'000 || age_ns < -kFutureStampMs * 1'000'000;
}

// However long a file keeps changing, a writer waits no longer than this
// for one change, all its tries together, and then gives up the change. A
// close request ends the wait at once.
constexpr std::int64_t kLongestWaitMs = 30'000;

// A writer whose change met someone else's makes it again on what they
// saved, this many times at most.
constexpr int kWriteTries = 8;

}  // namespace platform
