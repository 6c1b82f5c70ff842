/*
 * Maps each Event to its word in the log, whether its lines carry a bracketed reason, and whether
 * velmoran-check shows it as an entry's problem. EventMessage builds a message from an event's
 * row. ReadEventLine scans a whole dated line, trying the text after each blank against every row
 * through ReadMessage. The writer and the reader therefore share a single table.
 */
#include "log/events.h"

namespace {

// At each blank, rows are tried in this order and the first that fits wins. WordOf falls back to
// the first row.
const EventWord kWords[] = {
    {Event::kStarted, "Started", false, false},
    {Event::kFailed, "Failed", true, true},
    {Event::kEnded, "Ended", true, true},
    {Event::kSkipped, "Skipped", true, true},
    {Event::kMissed, "Missed", true, true},
    {Event::kUnstartable, "Unstartable", true, true},
    {Event::kNeverDue, "NeverDue", true, true},
    {Event::kUnkept, "Unkept", true, false},
    {Event::kUnfollowed, "Unfollowed", true, false},
    {Event::kRefused, "Refused", true, false},
    {Event::kBusy, "Busy", true, false},
    {Event::kUnwritable, "Unwritable", true, false},
    {Event::kUnread, "Unread", true, false},
    {Event::kUnclaimed, "Unclaimed", true, false},
    {Event::kClaimed, "Claimed", true, false},
    {Event::kMissing, "Missing", true, false},
    {Event::kUnwritten, "Unwritten", true, false},
    {Event::kMoved, "Moved", true, false},
    {Event::kShutDown, "ShutDown", false, false},
};

// The message of a line that begins with this word, if the rest has the
// shape the word's lines have.
std::optional<EventLine> ReadMessage(const EventWord& w, std::string_view rest) {
  const std::string_view word(w.word);
  // The value must be at least one character long. The word must be followed by exactly one blank.
  if (rest.size() <= word.size() + 1 || rest.compare(0, word.size(), word) != 0 ||
      rest[word.size()] != ' ') {
    return std::nullopt;
  }
  std::string_view value = rest.substr(word.size() + 1);
  if (!w.has_reason) return EventLine{w.event, value, {}};
  // The value may hold brackets of its own; the reason is the last pair.
  const std::size_t open = value.rfind(" (");
  if (open == std::string_view::npos || value.back() != ')') return std::nullopt;
  // For the value "x (y)", open is 1, and the reason is substr(3, 5-1-3), which is "y".
  const std::string_view reason = value.substr(open + 2, value.size() - open - 3);
  return EventLine{w.event, value.substr(0, open), reason};
}

}  // namespace

const EventWord& WordOf(Event event) {
  for (const EventWord& w : kWords) {
    if (w.event == event) return w;
  }
  // Only reached for an event with no row.
  return kWords[0];  // every event has its row; the compiler cannot see it
}

std::string EventMessage(Event event, std::string_view value, std::string_view reason) {
  const EventWord& w = WordOf(event);
  std::string message(w.word);
  message += ' ';
  message += value;
  if (w.has_reason) {
    message += " (";
    message += reason;
    message += ')';
  }
  return message;
}

std::optional<EventLine> ReadEventLine(std::string_view line) {
  // The date may hold blanks, so every blank is a candidate start. In "1/2/24 9:00:00 Started a",
  // the first try is "9:00:00 Started a", which fails, and the second is "Started a".
  for (std::size_t blank = line.find(' '); blank != std::string_view::npos;
       blank = line.find(' ', blank + 1)) {
    const std::string_view rest = line.substr(blank + 1);
    for (const EventWord& w : kWords) {
      if (std::optional<EventLine> read = ReadMessage(w, rest)) return read;
    }
  }
  return std::nullopt;
}
