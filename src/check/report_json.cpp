/*
 * Writes the report as one JSON object on a single line, built by string concatenation: each
 * string value goes through JsonString, and an optional field whose string is empty is written as
 * null. Keys follow the Report and EntryReport fields, and each entry's time fields are named by
 * their key in lower case.
 */
#include <cstdio>

#include "check/json.h"
#include "check/report.h"
#include "text/strings.h"

std::string ReportJson(const Report& r) {
  // pid is null unless positive, so a velmoran running with an unknown id shows running true and
  // pid null; refused and refusal are both tested on refusal, so they are null or set together.
  std::string out =
      std::string("{\"running\":") + (r.running ? "true" : "false") +
      ",\"pid\":" + (r.pid > 0 ? std::to_string(r.pid) : std::string("null")) +
      ",\"settings_file\":" + JsonString(r.settings_path) +
      ",\"default_settings_file\":" + JsonString(r.default_path) +
      ",\"readable\":" + (r.readable ? "true" : "false") +
      ",\"refused\":" + (r.refusal.empty() ? std::string("null") : JsonString(r.refused)) +
      ",\"refusal\":" + (r.refusal.empty() ? std::string("null") : JsonString(r.refusal));
  char period[32];
  // %g prints the interval without trailing zeros: 60 as 60 and 0.5 as 0.5.
  std::snprintf(period, sizeof period, "%g", r.interval_seconds);
  out += ",\"check_period_seconds\":" + std::string(period) +
         ",\"log\":" + (r.log.empty() ? std::string("null") : JsonString(r.log)) +
         ",\"log_readable\":" + (r.log_readable ? "true" : "false") +
         ",\"log_refused\":" + (r.log_refused.empty() ? std::string("null") : JsonString(r.log_refused)) +
         ",\"log_refusal\":" + (r.log_refusal.empty() ? std::string("null") : JsonString(r.log_refusal)) +
         ",\"catch_up\":" + (r.catch_up ? "true" : "false") + ",\"entries\":[";
  for (std::size_t i = 0; i < r.entries.size(); ++i) {
    const EntryReport& e = r.entries[i];
    // Each element but the first is preceded by a comma, here and in every array below.
    out += std::string(i ? "," : "") + "{\"section\":" + JsonString(e.section);
    // field.text is a pointer to member that picks this field's written text out of
    // e.fields.lists.
    for (const TimeField& field : kTimeFields) {
      out += ",\"" + LowerCase(field.key) + "\":" + JsonString(e.fields.lists.*field.text);
    }
    out += ",\"program\":" + JsonString(e.fields.program);
    out += ",\"file\":" + JsonString(e.file) + ",\"arguments\":" + JsonString(e.arguments) +
           ",\"file_state\":" + JsonString(e.file_state) + ",\"next\":[";
    for (std::size_t t = 0; t < e.next.size(); ++t)
      out += std::string(t ? "," : "") + JsonString(StartText(e.next[t]));
    out += "],\"notes\":[";
    for (std::size_t t = 0; t < e.notes.size(); ++t)
      out += std::string(t ? "," : "") + JsonString(e.notes[t]);
    out += "],\"last_start\":" + (e.last_start ? JsonString(*e.last_start) : "null") +
           ",\"last_problem\":" + (e.last_problem ? JsonString(*e.last_problem) : "null") +
           ",\"output\":" + (e.output.empty() ? std::string("null") : JsonString(e.output)) +
           ",\"last_output\":[";
    for (std::size_t t = 0; t < e.last_output.size(); ++t)
      out += std::string(t ? "," : "") + JsonString(e.last_output[t]);
    out += "]";
    // starts_at and refused_by appear only when --at gave a minute; an empty refusal means the
    // entry starts then.
    if (r.at)
      out += ",\"starts_at\":" + std::string(e.refusal.empty() ? "true" : "false") +
             ",\"refused_by\":" + (e.refusal.empty() ? std::string("null") : JsonString(e.refusal));
    out += "}";
  }
  out += "],\"walk_stops_at\":" + JsonString(r.walk_stops_at) +
         ",\"list_full\":" + (r.list_full ? "true" : "false") + ",\"never_read\":[";
  for (std::size_t i = 0; i < r.never_read.size(); ++i)
    out += std::string(i ? "," : "") + JsonString(r.never_read[i]);
  out += "],\"warnings\":[";
  for (std::size_t i = 0; i < r.warnings.size(); ++i) {
    const Warning& w = r.warnings[i];
    out += std::string(i ? "," : "") + "{\"where\":" + JsonString(w.where) +
           ",\"problem\":" + JsonString(w.problem) +
           ",\"fix\":" + (w.fix.empty() ? std::string("null") : JsonString(w.fix)) + "}";
  }
  // A newline follows the closing brace, so the output ends its line.
  return out + "]}\n";
}
