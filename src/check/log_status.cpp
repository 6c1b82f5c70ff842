#include "check/log_status.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "check/report.h"
#include "log/events.h"
#include "platform/files.h"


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
  if (left == 0) return;
  ForEachLineFromEnd(text, [&](std::string_view line) {
    const std::optional<EventLine> read = ReadEventLine(line);
    if (!read) return true;
    const bool start_line = read->event == Event::kStarted;
    if (!start_line && !WordOf(read->event).entry_problem) return true;
    const auto found = by_value.find(read->value);
    if (found == by_value.end()) return true;
    EntryReport& first = *found->second.front();
    std::optional<std::string>& slot = start_line ? first.last_start : first.last_problem;
    if (slot) return true;
    for (EntryReport* e : found->second) {
      (start_line ? e->last_start : e->last_problem) = std::string(line);
    }
    // Until every value has both of its lines.
    return --left > 0;
  });
}

namespace {

// Whether every entry with a Program value has both of its lines.
bool AllFound(const std::vector<EntryReport>& entries) {
  for (const EntryReport& e : entries) {
    if (!e.fields.program.empty() && (!e.last_start || !e.last_problem)) return false;
  }
  return true;
}

}  // namespace

LogStatus ReadLogStatus(const std::string& path, std::vector<EntryReport>& entries) {
  LogStatus status = ReadOneLog(path, entries);
  // What the log does not tell, the one moved aside before it may.
  if (status.readable && !path.empty() && !AllFound(entries)) {
    ReadOneLog(path + platform::kAsideSuffix, entries);
  }
  return status;
}

LogStatus ReadOneLog(const std::string& path, std::vector<EntryReport>& entries) {
  LogStatus status;
  std::string text;
  std::uint64_t size = 0;
  if (path.empty()) return status;
  // A log not made yet holds no line: nothing has happened.
  status.readable = !platform::OrdinaryFileExists(path) && !platform::FolderExists(path);
  if (status.readable) return status;
  if (!platform::ReadLogTail(path, kLogTail, text, size)) return status;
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
