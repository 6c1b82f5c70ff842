// The notes velmoran-check gives of the coming year's clock changes.
#include "check/clock_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/clock_rule.h"
#include "launcher/entry_rules.h"
#include "support/fake_clock.h"
#include "support/sandbox.h"

namespace {

// The notes say what the walk does on both nights of the zone.
struct NoteCase {
  const char* entry;  // Hour, Minute
  const char* hour;
  const char* minute;
  std::vector<std::string> notes;
};

TEST_F(Sandbox, ClockChangeNotesSayWhatTheWalkDoes) {
  const NoteCase cases[] = {
      {"fixed",
       "2",
       "30",
       {"on 2027-03-28 the clock skips 02:00 to 02:59: velmoran starts it once, at 03:00",
        "on 2027-10-31 the clock repeats 02:00 to 02:59: velmoran starts it once"}},
      {"open hour",
       "",
       "30",
       {"on 2027-03-28 the clock skips 02:00 to 02:59: it does not start in that hour",
        "on 2027-10-31 the clock repeats 02:00 to 02:59: it starts in both"}},
      {"never in the hour", "4", "30", {}},
  };
  SetZone(&kBerlin);
  // Walks forward from 2 January 2027 UTC; in the Berlin zone set just above, that span holds
  // exactly two changes, the spring one falling at 01:00 UTC on 28 March, which the notes give as
  // the local hour 02:00 to 02:59 being skipped.
  const std::vector<ClockChange> changes = ClockChangesFrom(Utc(2027, 1, 2, 0, 0), 360);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].utc, Utc(2027, 3, 28, 1, 0));
  // The autumn change's after value is 3600 seconds, so the clock then runs one hour ahead of UTC,
  // and the hour from 02:00 to 02:59 comes twice.
  EXPECT_EQ(changes[1].after, 3600);
  // Only the Hour and Minute lists are set and every other field keeps its default, so each case's
  // notes depend on those two alone: Hour=4 never falls in the 02:00 hour, so that case expects no
  // notes at all.
  for (const NoteCase& c : cases) {
    EntryFields fields;
    fields.lists.hour = c.hour;
    fields.lists.minute = c.minute;
    // The case's label is printed only when the notes differ.
    EXPECT_EQ(ClockChangeNotes(fields, changes), c.notes) << c.entry;
  }
}

}  // namespace
