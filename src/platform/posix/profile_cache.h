// The profile functions' memory of files. Each settings operation looks at
// a file once (one stat()), and a file is read and indexed once and kept
// while its stamp says it is unchanged, so a minute's walk costs about one
// stat() per operation. One table holds both: the look of the operation
// open now and the index read at some earlier one.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/refusal.h"
#include "text/profile_encoding.h"
#include "text/profile_text.h"

namespace platform {

// kRefused: readable, but someone other than the user could have written
// it (see trust.h), so it is used as if it could not be read.
enum class FileState { kMissing, kUnreadable, kRefused, kRead };

struct CachedFile {
  std::string path;
  // The one look of the operation looked_in.
  std::uint64_t looked_in = 0;
  int network = -1;  // whether it lies on a network file system; -1 unknown
  int look_error = 0;
  struct stat look {};
  // What was read, with the stamp of the file actually read.
  FileState state = FileState::kMissing;
  Refusal refusal;  // why it is unreadable or refused
  struct stat st {};
  bool racy = true;
  ini::TextEncoding encoding = ini::TextEncoding::kBytes;
  std::unique_ptr<const ini::ProfileIndex> index;
  std::uint64_t read_in = 0;  // the operation that read it, if any
  std::uint64_t used = 0;     // when it was last asked for
};

// Opened and closed by ProfileOperation; they nest.
void OpenOperation();
void CloseOperation();

// The path's stamp, looked at once per operation: stat(), or where the file
// lies on a network file system, open() and fstat(). Returns 0, or the
// errno of the failed look.
int LookAt(const std::string& path, struct stat* st);

// The file as it is now: from memory when its stamp vouches for it.
const CachedFile& Load(const std::string& path);

// An index of no text: what a file that is missing or unreadable reads as.
const ini::ProfileIndex& EmptyIndex();

// The file's index; an empty one for a file that is missing or unreadable.
const ini::ProfileIndex& IndexOf(const CachedFile& file);

// Our own write changed the file: the next look must see it afresh, and
// with Forget, the next use must read it afresh.
void ForgetLook(const std::string& path);
void Forget(const std::string& path);

}  // namespace platform
