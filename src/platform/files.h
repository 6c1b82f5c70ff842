// File tests and appends.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// True when an ordinary file of that name exists. On Windows folders, hidden
// and system files do not count and wildcards match any such file; elsewhere
// a regular file, links followed.
bool OrdinaryFileExists(const std::string& name);

// True when a folder of that name exists.
bool FolderExists(const std::string& name);

// What changes when the file does (its identity, size and time of last
// change), as text to compare; "" when it cannot be looked at.
std::string FileVersion(const std::string& path);

// True when both names lead to one and the same existing file.
bool SameFile(const std::string& a, const std::string& b);

// Appends the bytes to the file in one write, creating the file if needed,
// and says whether they landed. Only a file of the user's (or root's, or
// the administrators') is written, never one reached through a link (or
// junction) another account owns; on POSIX systems only a regular file,
// and standard error says once why a log is not written. The bytes land
// whole or not at all: a short write is cut back off. Before the bytes
// would take a file that holds something over limit (0: no limit), it is
// renamed to path + kAsideSuffix, replacing an older one, and begun anew.
bool AppendToFile(const std::string& path, const std::string& bytes, std::uint64_t limit = 0);

// What a file moved aside for its size is named after: "velmoran.log.1".
constexpr char kAsideSuffix[] = ".1";

// Why velmoran would not write its log at path, in a few words, judged as
// AppendToFile judges it; "" when it would (a log not made yet included).
std::string LogRefusal(const std::string& path);

// ReadFileTail of a log, opened only as AppendToFile would open it: never
// through another account's link, nor another account's file.
bool ReadLogTail(const std::string& path, std::size_t limit, std::string& bytes,
                 std::uint64_t& size);

// The file's bytes, up to limit; false when it cannot be read or is larger.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

// The first bytes of the file, at most count of them; false when it
// cannot be read.
bool ReadFileHead(const std::string& path, std::size_t count, std::string& bytes);

// The last bytes of the file, at most limit of them, and the file's whole
// size; false when it cannot be read (or is no regular file).
bool ReadFileTail(const std::string& path, std::size_t limit, std::string& bytes,
                  std::uint64_t& size);

// How this platform ends a line of text.
extern const char kLineEnd[];

}  // namespace platform
