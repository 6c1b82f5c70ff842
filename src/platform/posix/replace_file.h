// Replacing a file's content whole. The new content is built beside the old
// file and renamed into place, so a crash or a full disk never leaves half a
// file, and the change is given up rather than laid over an edit that
// someone made while it was being built.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/write_timing.h"

namespace platform {

// Whether two stamps are of the same file with the same content: identity,
// size and times to the nanosecond.
bool SameStamp(const struct stat& a, const struct stat& b);

enum class Outcome { kDone, kFailed, kChanged };

// A file changed less than this ago may be in the middle of an editor's
// save (write_timing.h).
constexpr std::int64_t kSaveSettleNs = kSettleMs * 1'000'000;

// Where a write goes: the folder that holds the file, held open (the one
// the read's walk reaches, after the user's own links, so a link stays a
// link), and the file's name in it. path names it in messages.
struct WriteTarget {
  int dir = -1;
  std::string leaf;
  std::string path;
};

// Makes bytes the content of the target, if it is still what it was when
// read (old), or still absent (old null). kChanged: someone else changed it
// first, and the caller may read it again and retry. With kDone, written
// holds the stamp of the file as written, taken from the written file
// itself, not from a look at the name, which another may have changed
// since.
Outcome ReplaceFile(const WriteTarget& target, const std::string& bytes, const struct stat* old,
                    struct stat* written);

}  // namespace platform
