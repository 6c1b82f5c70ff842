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
      if (change.from_utc <= utc) offset = change.offset;
    }
  }
  return offset;
}

platform::LocalTime FakeLocalAt(std::int64_t utc) {
  platform::LocalTime t = CivilAtSecond(utc + FakeOffsetAt(utc));
  t.utc = utc;
  return t;
}

platform::LocalTime FakeNow() { return FakeLocalAt(true_time); }

}  // namespace

const platform::ClockFunctions kFakeClock = {FakeNow, FakeLocalAt};

void SetFakeTrueTime(std::int64_t utc) { true_time = utc; }

void SetFakeZone(const FakeZone* fake) { zone = fake; }
