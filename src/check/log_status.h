// What the log says of each entry: the latest line that started its
// Program value, and the latest that says something went wrong with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EntryReport;

// The log is read from its end, this much of it at most, so a check of a
// log of any size answers at once.
constexpr std::size_t kLogTail = 8u << 20;

struct LogStatus {
  bool readable = false;
  bool whole = true;  // false when the log is longer than what was read
};

// Fills each entry's last_start and last_problem from the log at path, and
// what it leaves empty from the log moved aside before it ("<log>.1").
// Entries with the same Program value share their lines.
LogStatus ReadLogStatus(const std::string& path, std::vector<EntryReport>& entries);

// The same from the one log at path, filling only what is still empty.
LogStatus ReadOneLog(const std::string& path, std::vector<EntryReport>& entries);

// The same, from the log's text (its last part, when not whole).
void FindLastLines(const std::string& text, std::vector<EntryReport>& entries);
