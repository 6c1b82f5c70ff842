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

// However long a file keeps changing, a writer waits no longer than this,
// and then gives up its change.
constexpr std::int64_t kLongestWaitMs = 30'000;

// A writer whose change met someone else's makes it again on what they
// saved, this many times at most.
constexpr int kWriteTries = 8;

}  // namespace platform
