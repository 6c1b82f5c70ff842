// A clock of the test's choosing: a true time that stands still until it is
// moved, and a zone given as its offsets, installed as one seam unit so the
// present moment and LocalAt() always agree, as the system's do.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/seams.h"

// A time zone as a list of its offsets from UTC, each in force from a true
// time on (seconds since 1970 UTC), oldest first.
struct FakeZone {
  struct Change {
    std::int64_t from_utc;
    std::int64_t offset;  // seconds east of UTC
  };
  std::vector<Change> changes;
};

// The fake clock's pair of members, for platform::seams.Clock.
extern const platform::ClockFunctions kFakeClock;

// The true time now, and the zone (null: UTC) that gives the local time.
void SetFakeTrueTime(std::int64_t utc);
void SetFakeZone(const FakeZone* zone);

// The true time of a UTC date and time, in seconds since 1970.
std::int64_t Utc(int year, int month, int day, int hour, int minute);

// 2027's rules. Berlin: CET, CEST from 28 March 01:00 UTC, CET from
// 31 October 01:00 UTC. New York: EST, EDT from 14 March 07:00 UTC, EST
// from 7 November 06:00 UTC.
extern const FakeZone kUtc;
extern const FakeZone kBerlin;
extern const FakeZone kNewYork;
