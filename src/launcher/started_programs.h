// What became of each start: the programs velmoran started are followed
// until they end, so that one that ends badly gets a line in the log and
// one that still runs can hold back its entry's next start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/processes.h"

namespace platform {
struct LaunchResult;
}  // namespace platform

// Past this many, a start is not followed: its end goes unlogged and it
// never holds back a start.
constexpr std::size_t kMostFollowed = 1024;

// Seconds a program stopped for its time limit has to end before what is
// left of it is ended by force.
constexpr std::int64_t kStopGrace = 10;

// What a start was given beyond its value: its time limit in minutes (0:
// none) and the file its output goes to ("" for none), which gets the
// Ended text of a run that ends badly.
struct StartTerms {
  int timeout_minutes = 0;
  std::string output;
};

// Follows the program the launch of section's value started, if the
// launch gave a process to follow.
void FollowStart(const std::string& section, const std::string& value,
                 const platform::LaunchResult& launch, const StartTerms& terms = {});

// Looks at every followed program: one that ended with a code other than 0,
// or by a signal, gets an Ended line; every one that ended is let go. One
// past its time limit is stopped (see kStopGrace), and said so as Ended.
void ReportEnds();

// When velmoran last started a program for section, if that start is
// followed and the program still runs; null otherwise.
const platform::LocalTime* StillRunningSince(const std::string& section);

// Lets go of every followed program, which runs on.
void ForgetStarts();

// The followed programs are kept beside the claim when they changed, so a
// velmoran started again on the same file takes back those still running:
// IfRunning=skip and Timeout go on holding for them. Their end says
// nothing of how it went, and gets no Ended line.
void KeepStarts();
void TakeBackStarts();

// How a program ended, as its Ended line says it: "exit code 3", "exit
// code 0xC0000005" (a code in the range of Windows' crash codes), "killed
// by SIGSEGV".
std::string EndText(const platform::ProcessEnd& end);

// "42 s", "3 min 5 s", "2 h 4 min".
std::string DurationText(std::int64_t seconds);

// When a program was started, for its Skipped line: "08:30", or with its
// date when that is not today's.
std::string SinceText(const platform::LocalTime& started, const platform::LocalTime& now);
