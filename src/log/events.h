// The log's grammar, in one place: every line is a date, a blank and
// "<Word> <value>" or "<Word> <value> (<reason>)". The words are one table,
// so the writers and velmoran-check's reader cannot drift apart, and a new
// kind of line is added here once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class Event {
  kStarted,      // velmoran, or an entry's program (no reason)
  kFailed,       // the system could not start it
  kEnded,        // a followed program ended badly
  kSkipped,      // IfRunning=skip, and its last program still runs
  kMissed,       // its minutes passed while velmoran could not look
  kUnstartable,  // a due entry names nothing that can be started
  kNeverDue,     // an entry's fields accept no minute from now on
  kUnkept,       // Output for a document, whose program's output is not ours
  kUnfollowed,   // past the number of programs followed
  kRefused,      // a settings file someone else could have changed
  kBusy,         // another velmoran of the user runs on that settings file
  kUnwritable,   // the log named cannot be written
  kUnread,       // entries past the room of the section list
  kUnclaimed,    // no claim could be had
  kClaimed,      // the claim was had past a name another object holds
  kMissing,      // the IniFile target is not there
  kUnwritten,    // start-up could not write its own section
  kMoved,        // the folder was moved or copied since the last start
  kShutDown,     // velmoran stopped (no reason)
};

struct EventWord {
  Event event;
  const char* word;
  bool has_reason;
  // Whether velmoran-check shows it as an entry's last problem.
  bool entry_problem;
};

const EventWord& WordOf(Event event);

// "<Word> <value>" or "<Word> <value> (<reason>)", as the table says.
std::string EventMessage(Event event, std::string_view value, std::string_view reason = {});

// A log line read back: its event, the value it names and its reason.
struct EventLine {
  Event event;
  std::string_view value;
  std::string_view reason;
};

// Reads a whole line, date included. The date is rendered as the system
// renders it, blanks and all, so the message begins at the first word of
// the table found after a blank with a line of its shape behind it.
std::optional<EventLine> ReadEventLine(std::string_view line);
