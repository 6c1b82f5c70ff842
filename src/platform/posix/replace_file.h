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

// The file a write to path should change: path itself, or the file a
// symbolic link at path leads to (created if it does not exist yet), so a
// link stays a link.
std::string WriteTarget(const std::string& path);

enum class Outcome { kDone, kFailed, kChanged };

// A file changed less than this ago may be in the middle of an editor's
// save (write_timing.h).
constexpr std::int64_t kSaveSettleNs = kSettleMs * 1'000'000;

// Makes bytes the content of target, if target is still what it was when
// read (old), or still absent (old null). kChanged: someone else changed it
// first, and the caller may read it again and retry. With kDone, written
// holds the stamp of the file as written, taken from the written file
// itself, not from a look at the name, which another may have changed
// since.
Outcome ReplaceFile(const std::string& target, const std::string& bytes, const struct stat* old,
                    struct stat* written);

}  // namespace platform
