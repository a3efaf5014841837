/*
 * Checks move_wall_days, which shifts an instant by whole days in a zone while keeping its local
 * time of day, across the daylight-saving changes of London and Sydney. Instants go in and out as
 * ISO texts with milliseconds through parse_instant and format_instant, and the seconds and
 * milliseconds must survive the move.
 */
#include <gtest/gtest.h>

#include "modules/scheduling/copy_week.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {
namespace {

struct MoveCase {
  const char* name;
  const char* zone;
  const char* from;
  int days;
  const char* expect;
};

// Names each case in gtest output by its name field.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveWallDays : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveWallDays, KeepsTheLocalTimeOfDay) {
  const auto& c = GetParam();
  // A text that fails to parse stops the case here, before the empty optional is dereferenced.
  const auto from = parse_instant(c.from);
  ASSERT_TRUE(from);
  // Example: 09:00Z on 23 March is 09:00 GMT, and a week later 09:00 BST is 08:00Z. A local time
  // that does not exist takes the offset from before the gap, so 01:30 on 28 March lands on
  // 01:30Z.
  EXPECT_EQ(format_instant(move_wall_days(c.zone, *from, c.days)), c.expect);
}

// Europe/London goes forward on 28 March 2027 (01:00 GMT → 02:00 BST) and back
// on 31 October 2027 (02:00 BST → 01:00 GMT).
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveWallDays,
    ::testing::Values(
        MoveCase{"utc_week", "UTC", "2027-01-05T09:00:00.000Z", 7, "2027-01-12T09:00:00.000Z"},
        MoveCase{"seconds_kept", "America/New_York", "2027-01-05T14:00:30.250Z", 7,
                 "2027-01-12T14:00:30.250Z"},
        MoveCase{"into_summer_time", "Europe/London", "2027-03-23T09:00:00.000Z", 7,
                 "2027-03-30T08:00:00.000Z"},
        MoveCase{"back_out_of_summer_time", "Europe/London", "2027-03-30T08:00:00.000Z", -7,
                 "2027-03-23T09:00:00.000Z"},
        MoveCase{"into_winter_time", "Europe/London", "2027-10-26T08:00:00.000Z", 7,
                 "2027-11-02T09:00:00.000Z"},
        MoveCase{"onto_a_skipped_time", "Europe/London", "2027-03-21T01:30:00.000Z", 7,
                 "2027-03-28T01:30:00.000Z"},  // 01:30 does not exist: 02:30 BST
        MoveCase{"onto_a_repeated_time", "Europe/London", "2027-10-24T00:30:00.000Z", 7,
                 "2027-10-31T00:30:00.000Z"},  // the first 01:30 (BST)
        MoveCase{"across_a_month", "Australia/Sydney", "2027-04-01T22:00:00.000Z", 4,
                 "2027-04-05T23:00:00.000Z"},  // 09:00 AEDT → 09:00 AEST
        MoveCase{"no_days", "Europe/London", "2027-06-01T12:34:00.000Z", 0,
                 "2027-06-01T12:34:00.000Z"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tandor::scheduling
