/*
 * Implements the fake clock: the true time and the chosen zone live in two file-scope variables
 * that the setters change and both clock members read, so the present moment and any converted
 * moment use one zone. A local time is the civil time of the true time plus the zone's offset in
 * force then. The three zones are fixed tables of 2027's changes.
 */
#include "support/fake_clock.h"

#include "launcher/calendar.h"

namespace {

std::int64_t true_time = 0;
const FakeZone* zone = nullptr;

// The zone's offset at a true time: the last change at or before it.
std::int64_t FakeOffsetAt(std::int64_t utc) {
  std::int64_t offset = 0;
  if (zone != nullptr) {
    for (const FakeZone::Change& change : zone->changes) {
      // The changes must be oldest first: the loop keeps the last one that has begun. Example: in
      // kBerlin, Utc(2027, 3, 28, 1, 0) gives 7200 and a second earlier 3600; any time before the
      // first change, or with no zone set, gives 0.
      if (change.from_utc <= utc) offset = change.offset;
    }
  }
  return offset;
}

platform::LocalTime FakeLocalAt(std::int64_t utc) {
  platform::LocalTime t = CivilAtSecond(utc + FakeOffsetAt(utc));
  // CivilAtSecond saw the shifted seconds, so utc is set back to the true time.
  t.utc = utc;
  return t;
}

platform::LocalTime FakeNow() { return FakeLocalAt(true_time); }

}  // namespace

const platform::ClockFunctions kFakeClock = {FakeNow, FakeLocalAt};

void SetFakeTrueTime(std::int64_t utc) { true_time = utc; }

void SetFakeZone(const FakeZone* fake) { zone = fake; }

std::int64_t Utc(int year, int month, int day, int hour, int minute) {
  return SecondsOf({year, month, day, 0, hour, minute, 0});
}

// An empty list of changes keeps the offset at 0 at every moment.
const FakeZone kUtc{{}};
const FakeZone kBerlin{{{Utc(2027, 1, 1, 0, 0), 3600},
                        {Utc(2027, 3, 28, 1, 0), 7200},
                        {Utc(2027, 10, 31, 1, 0), 3600}}};
const FakeZone kNewYork{{{Utc(2027, 1, 1, 0, 0), -18000},
                         {Utc(2027, 3, 14, 7, 0), -14400},
                         {Utc(2027, 11, 7, 6, 0), -18000}}};
