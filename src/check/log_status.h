// What the log says of each entry: the latest line that started its
// Program value, and the latest that says something went wrong with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct EntryReport;

// The log is read from its end, this much of it at most, so a check of a
// log of any size answers at once.
constexpr std::size_t kLogTail = 8u << 20;

struct LogStatus {
  bool readable = false;
  bool whole = true;  // false when the log is longer than what was read
};

// Calls visit(line) for each line of text, from the last to the first,
// its line end left out, until visit returns false: a log and an output
// file are read from their end, where the latest lines are.
template <typename Visit>
void ForEachLineFromEnd(std::string_view text, Visit visit) {
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t newline = text.rfind('\n', end - 1);
    const std::size_t start = newline == std::string_view::npos ? 0 : newline + 1;
    std::string_view line = text.substr(start, end - start);
    end = newline == std::string_view::npos ? 0 : newline;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (!visit(line)) return;
  }
}

// Fills each entry's last_start and last_problem from the log at path, and
// what it leaves empty from the log moved aside before it ("<log>.1").
// Entries with the same Program value share their lines.
LogStatus ReadLogStatus(const std::string& path, std::vector<EntryReport>& entries);

// The same from the one log at path, filling only what is still empty.
LogStatus ReadOneLog(const std::string& path, std::vector<EntryReport>& entries);

// The same, from the log's text (its last part, when not whole).
void FindLastLines(const std::string& text, std::vector<EntryReport>& entries);
