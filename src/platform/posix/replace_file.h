// Replacing a file's content whole. The new content is built beside the old
// file and renamed into place, so a crash or a full disk never leaves half a
// file, and the change is given up rather than laid over an edit that
// someone made while it was being built.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

// Whether two stamps are of the same file with the same content: identity,
// size and times to the nanosecond.
bool SameStamp(const struct stat& a, const struct stat& b);

// The file a write to path should change: path itself, or the file a
// symbolic link at path leads to (created if it does not exist yet), so a
// link stays a link.
std::string WriteTarget(const std::string& path);

enum class Outcome { kDone, kFailed, kChanged };

// Makes bytes the content of target, if target is still what it was when
// read (old), or still absent (old null). kChanged: someone else changed it
// first, and the caller may read it again and retry.
Outcome ReplaceFile(const std::string& target, const std::string& bytes, const struct stat* old);

}  // namespace platform
