#include "check/log_status.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "check/report.h"
#include "platform/files.h"

namespace {

// The words a line about an entry begins with, after its date; all but
// Started end in a reason in brackets.
const char* const kWords[] = {"Started", "Failed", "Ended", "Missed", "Skipped"};

// The line's word and the Program value it names. The date is rendered as
// the system renders it, blanks and all, so the first of the words found
// after a blank is where the message begins.
bool ReadLine(std::string_view line, std::string_view& word, std::string_view& value) {
  for (std::size_t blank = line.find(' '); blank != std::string_view::npos;
       blank = line.find(' ', blank + 1)) {
    const std::string_view rest = line.substr(blank + 1);
    for (const char* w : kWords) {
      const std::string_view candidate(w);
      if (rest.size() <= candidate.size() || rest.compare(0, candidate.size(), candidate) != 0 ||
          rest[candidate.size()] != ' ') {
        continue;
      }
      word = candidate;
      value = rest.substr(candidate.size() + 1);
      if (candidate == "Started") return true;
      const std::size_t reason = value.rfind(" (");
      if (reason == std::string_view::npos || value.back() != ')') return false;
      value = value.substr(0, reason);
      return true;
    }
  }
  return false;
}

}  // namespace

void FindLastLines(const std::string& text, std::vector<EntryReport>& entries) {
  std::unordered_map<std::string_view, std::vector<EntryReport*>> by_value;
  std::size_t left = 0;
  for (EntryReport& e : entries) {
    if (e.fields.program.empty()) continue;
    std::vector<EntryReport*>& sharing = by_value[e.fields.program];
    if (sharing.empty()) left += 2;
    sharing.push_back(&e);
  }
  // From the end, until every value has both of its lines.
  for (std::size_t end = text.size(); end > 0 && left > 0;) {
    const std::size_t newline = text.rfind('\n', end - 1);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string_view line(text.data() + start, end - start);
    end = newline == std::string::npos ? 0 : newline;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    std::string_view word, value;
    if (!ReadLine(line, word, value)) continue;
    const auto found = by_value.find(value);
    if (found == by_value.end()) continue;
    const bool start_line = word == "Started";
    EntryReport& first = *found->second.front();
    std::optional<std::string>& slot = start_line ? first.last_start : first.last_problem;
    if (slot) continue;
    --left;
    for (EntryReport* e : found->second) {
      (start_line ? e->last_start : e->last_problem) = std::string(line);
    }
  }
}

LogStatus ReadLogStatus(const std::string& path, std::vector<EntryReport>& entries) {
  LogStatus status;
  std::string text;
  std::uint64_t size = 0;
  if (path.empty()) return status;
  // A log not made yet holds no line: nothing has happened.
  status.readable = !platform::OrdinaryFileExists(path) && !platform::FolderExists(path);
  if (status.readable) return status;
  if (!platform::ReadFileTail(path, kLogTail, text, size)) return status;
  status.readable = true;
  status.whole = size <= kLogTail;
  // A line the cut began inside is not a line of the log.
  if (!status.whole) {
    const std::size_t first = text.find('\n');
    text.erase(0, first == std::string::npos ? text.size() : first + 1);
  }
  FindLastLines(text, entries);
  return status;
}
