// Why velmoran will not use a settings file, as one code with one table of
// words: the Refused line in the log and velmoran-check's advice both read
// the table, on every system.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// A settings file is text that people edit by hand. The longest section
// list the program can use ends near 6,700 entries, which with every key and
// a comment each is about 1 MB; 16 MiB leaves room for any real file while
// keeping a stray multi-gigabyte file from eating memory. A larger file
// counts as unreadable: reads give their defaults and writes leave it alone.
constexpr std::size_t kLargestSettingsFile = 16u << 20;

enum class RefusalCode : unsigned char {
  kNone,
  kUnreadable,  // the system's error (errno) says why
  kTooLarge,
  kFolder,
  kNotRegular,
  kForeignLink,  // a link on the way belongs to another account
  kUnsafeWay,    // a folder on the way may be renamed or replaced by another account
  kForeignOwner,
  kManyLinks,  // another name (a hard link) reaches the same file
  kAnyoneWrites,
  kGroupWrites,
  kAclWrites,  // an access control list entry lets another account write
  kForeignFolder,
  kOthersWriteFolder,
  kAclWritesFolder,
  // What cannot be judged is refused, never taken as harmless.
  kAclUnreadable,
  kUnjudged,  // its owner or access list cannot be read, or holds what is not understood
  kNoOwner,
};

struct Refusal {
  RefusalCode code = RefusalCode::kNone;
  int error = 0;  // with kUnreadable

  explicit operator bool() const { return code != RefusalCode::kNone; }
  bool operator==(const Refusal& other) const { return code == other.code && error == other.error; }
  bool operator!=(const Refusal& other) const { return !(*this == other); }
};

// The few words of the log's Refused line: "anyone may write it".
std::string RefusalText(const Refusal& refusal);

// What the user can do about it.
std::string RefusalFix(const Refusal& refusal);

}  // namespace platform
