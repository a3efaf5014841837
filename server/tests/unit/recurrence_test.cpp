/*
 * Tests the recurrence code in three stages. Rule text is parsed into a rule, a RecurrenceDays
 * iterator walks the rule's local days, and place_occurrence turns each day's wall-clock start and
 * end into UTC instants for a zone. Most tests go through day_of and days_of. These parse a date,
 * build the iterator from the day that first_day picks, and collect formatted days until next()
 * returns empty or a limit is reached. Table-driven suites cover daylight-saving changes, first
 * and later days, and which rule parts are accepted or refused. Smaller tests cover gaps, equal
 * times, UNTIL across zones and minute offsets within a span.
 */
#include "time/recurrence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "time/instant.hpp"
#include "time/zoned.hpp"

namespace tandor {
namespace {

using date::local_days;

// Throws invalid_argument carrying the text when parse_local_date yields nothing, so a mistyped
// date in a table fails the test instead of being dereferenced.
local_days day_of(const char* text) {
  auto d = parse_local_date(text);
  if (!d) throw std::invalid_argument(text);
  return *d;
}

// The iterator starts at first_day(rule, today), not at today, so today is listed only when the
// rule matches it. Collection stops early when next() returns empty, which is how COUNT and UNTIL
// show up as lists shorter than limit.
std::vector<std::string> days_of(const std::string& rule_text, const char* today, size_t limit = 8) {
  const auto rule = parse_rrule(rule_text);
  RecurrenceDays days(rule, first_day(rule, day_of(today)));
  std::vector<std::string> out;
  // The limit is what ends rules with neither COUNT nor UNTIL, whose iterator never runs dry.
  while (out.size() < limit) {
    const auto d = days.next();
    if (!d) break;
    out.push_back(format_local_date(*d));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Daylight-saving tables: each row is a daily series started the day before a
// change; the rows list the instants of its first three occurrences.

struct DstCase {
  // Printed by PrintTo and used as the generated test name, so each name must be unique and made
  // only of letters, digits and underscores.
  const char* name;
  const char* zone;
  const char* first_day;
  const char* start_time;
  const char* end_time;
  // The number of pairs decides how many times next() is called for the row.
  std::vector<std::pair<const char*, const char*>> expect;  // start, end
};

// Lets gtest show the case name in failure output instead of a byte dump of the struct.
void PrintTo(const DstCase& c, std::ostream* os) { *os << c.name; }

class DaylightSaving : public ::testing::TestWithParam<DstCase> {};

// For FREQ=DAILY the first day is the anchor itself, so the iterator is built on it directly.
// Every day is placed with the same minutes of day, and the expected UTC instants move by an hour
// across the change while the local time stays put. For example, 09:00 in New York is 14:00Z on 7
// March (EST) and 13:00Z on 8 March (EDT).
TEST_P(DaylightSaving, OccurrencesKeepTheirWallClockTime) {
  const auto& c = GetParam();
  const auto rule = parse_rrule("FREQ=DAILY");
  const auto anchor = day_of(c.first_day);
  RecurrenceDays days(rule, anchor);
  // Minutes since midnight, so "09:00" is 540 and "22:00" is 1320.
  const int start = parse_time_of_day(c.start_time);
  const int end = parse_time_of_day(c.end_time);
  for (const auto& [want_start, want_end] : c.expect) {
    const auto d = days.next();
    ASSERT_TRUE(d);
    // An end earlier than the start puts the end on the next day. For 22:00 to 06:00 that is eight
    // hours on an ordinary night, seven across a spring change and nine across a fall change.
    const auto placed = place_occurrence(c.zone, *d, start, end);
    // Streaming the local day labels a failure with the occurrence it came from.
    EXPECT_EQ(format_instant(placed.start), want_start) << format_local_date(*d);
    EXPECT_EQ(format_instant(placed.end), want_end) << format_local_date(*d);
  }
}

// Worked gap case: on 7 March, 02:30 EST is 07:30Z. On 8 March, 02:30 does not exist and becomes
// 03:30 EDT, which is again 07:30Z, while 10:30 EDT is 14:30Z, so that day lasts seven hours. In
// Sydney, 09:00 AEDT (UTC+11) on 4 April is 22:00Z on 3 April, so a UTC date can precede the local
// day.
INSTANTIATE_TEST_SUITE_P(
    ChangeDays, DaylightSaving,
    ::testing::Values(
        // New York springs forward on 8 March 2026 (02:00 EST -> 03:00 EDT).
        DstCase{"new_york_spring_day_shift", "America/New_York", "2026-03-07", "09:00", "17:00",
                {{"2026-03-07T14:00:00.000Z", "2026-03-07T22:00:00.000Z"},
                 {"2026-03-08T13:00:00.000Z", "2026-03-08T21:00:00.000Z"},
                 {"2026-03-09T13:00:00.000Z", "2026-03-09T21:00:00.000Z"}}},
        // 02:30 does not exist on 8 March: it lands just after the gap, 03:30 EDT.
        DstCase{"new_york_spring_0230", "America/New_York", "2026-03-07", "02:30", "10:30",
                {{"2026-03-07T07:30:00.000Z", "2026-03-07T15:30:00.000Z"},
                 {"2026-03-08T07:30:00.000Z", "2026-03-08T14:30:00.000Z"},
                 {"2026-03-09T06:30:00.000Z", "2026-03-09T14:30:00.000Z"}}},
        // Overnight across the change: 22:00 EST to 06:00 EDT is seven hours.
        DstCase{"new_york_spring_overnight", "America/New_York", "2026-03-07", "22:00", "06:00",
                {{"2026-03-08T03:00:00.000Z", "2026-03-08T10:00:00.000Z"},
                 {"2026-03-09T02:00:00.000Z", "2026-03-09T10:00:00.000Z"},
                 {"2026-03-10T02:00:00.000Z", "2026-03-10T10:00:00.000Z"}}},
        // New York falls back on 1 November 2026 (02:00 EDT -> 01:00 EST).
        DstCase{"new_york_fall_day_shift", "America/New_York", "2026-10-31", "09:00", "17:00",
                {{"2026-10-31T13:00:00.000Z", "2026-10-31T21:00:00.000Z"},
                 {"2026-11-01T14:00:00.000Z", "2026-11-01T22:00:00.000Z"},
                 {"2026-11-02T14:00:00.000Z", "2026-11-02T22:00:00.000Z"}}},
        // Overnight across the change: 22:00 EDT to 06:00 EST is nine hours.
        DstCase{"new_york_fall_overnight", "America/New_York", "2026-10-31", "22:00", "06:00",
                {{"2026-11-01T02:00:00.000Z", "2026-11-01T11:00:00.000Z"},
                 {"2026-11-02T03:00:00.000Z", "2026-11-02T11:00:00.000Z"},
                 {"2026-11-03T03:00:00.000Z", "2026-11-03T11:00:00.000Z"}}},
        // 01:30 happens twice on 1 November: the first (EDT) is taken.
        DstCase{"new_york_fall_repeated_0130", "America/New_York", "2026-10-31", "01:30", "03:00",
                {{"2026-10-31T05:30:00.000Z", "2026-10-31T07:00:00.000Z"},
                 {"2026-11-01T05:30:00.000Z", "2026-11-01T08:00:00.000Z"},
                 {"2026-11-02T06:30:00.000Z", "2026-11-02T08:00:00.000Z"}}},
        // London springs forward on 29 March 2026 (01:00 GMT -> 02:00 BST).
        DstCase{"london_spring_0130", "Europe/London", "2026-03-28", "01:30", "09:30",
                {{"2026-03-28T01:30:00.000Z", "2026-03-28T09:30:00.000Z"},
                 {"2026-03-29T01:30:00.000Z", "2026-03-29T08:30:00.000Z"},
                 {"2026-03-30T00:30:00.000Z", "2026-03-30T08:30:00.000Z"}}},
        DstCase{"london_spring_overnight", "Europe/London", "2026-03-28", "22:00", "06:00",
                {{"2026-03-28T22:00:00.000Z", "2026-03-29T05:00:00.000Z"},
                 {"2026-03-29T21:00:00.000Z", "2026-03-30T05:00:00.000Z"},
                 {"2026-03-30T21:00:00.000Z", "2026-03-31T05:00:00.000Z"}}},
        // London falls back on 25 October 2026 (02:00 BST -> 01:00 GMT).
        DstCase{"london_fall_day_shift", "Europe/London", "2026-10-24", "09:00", "17:00",
                {{"2026-10-24T08:00:00.000Z", "2026-10-24T16:00:00.000Z"},
                 {"2026-10-25T09:00:00.000Z", "2026-10-25T17:00:00.000Z"},
                 {"2026-10-26T09:00:00.000Z", "2026-10-26T17:00:00.000Z"}}},
        DstCase{"london_fall_overnight", "Europe/London", "2026-10-24", "22:00", "06:00",
                {{"2026-10-24T21:00:00.000Z", "2026-10-25T06:00:00.000Z"},
                 {"2026-10-25T22:00:00.000Z", "2026-10-26T06:00:00.000Z"},
                 {"2026-10-26T22:00:00.000Z", "2026-10-27T06:00:00.000Z"}}},
        // Sydney falls back on 5 April 2026 (03:00 AEDT -> 02:00 AEST).
        DstCase{"sydney_fall_day_shift", "Australia/Sydney", "2026-04-04", "09:00", "17:00",
                {{"2026-04-03T22:00:00.000Z", "2026-04-04T06:00:00.000Z"},
                 {"2026-04-04T23:00:00.000Z", "2026-04-05T07:00:00.000Z"},
                 {"2026-04-05T23:00:00.000Z", "2026-04-06T07:00:00.000Z"}}},
        DstCase{"sydney_fall_overnight", "Australia/Sydney", "2026-04-04", "22:00", "06:00",
                {{"2026-04-04T11:00:00.000Z", "2026-04-04T20:00:00.000Z"},
                 {"2026-04-05T12:00:00.000Z", "2026-04-05T20:00:00.000Z"},
                 {"2026-04-06T12:00:00.000Z", "2026-04-06T20:00:00.000Z"}}},
        // Sydney springs forward on 4 October 2026 (02:00 AEST -> 03:00 AEDT).
        DstCase{"sydney_spring_0230", "Australia/Sydney", "2026-10-03", "02:30", "10:30",
                {{"2026-10-02T16:30:00.000Z", "2026-10-03T00:30:00.000Z"},
                 {"2026-10-03T16:30:00.000Z", "2026-10-03T23:30:00.000Z"},
                 {"2026-10-04T15:30:00.000Z", "2026-10-04T23:30:00.000Z"}}},
        DstCase{"sydney_spring_overnight", "Australia/Sydney", "2026-10-03", "22:00", "06:00",
                {{"2026-10-03T12:00:00.000Z", "2026-10-03T19:00:00.000Z"},
                 {"2026-10-04T11:00:00.000Z", "2026-10-04T19:00:00.000Z"},
                 {"2026-10-05T11:00:00.000Z", "2026-10-05T19:00:00.000Z"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both minute values, 120 and 165, fall inside the skipped hour on the change day.
TEST(PlaceOccurrence, WholeOccurrenceInsideAGapStillEndsAfterItStarts) {
  // 02:00-02:45 on New York's spring-forward day: both ends land on 03:00 EDT.
  const auto p = place_occurrence("America/New_York", day_of("2026-03-08"), 120, 165);
  EXPECT_EQ(format_instant(p.start), "2026-03-08T07:00:00.000Z");
  // Instants are in milliseconds, and 45 * 60'000 is 2,700,000. The occurrence keeps its 45-minute
  // length from its 07:00Z start rather than collapsing to nothing.
  EXPECT_EQ(p.end - p.start, 45 * 60'000);
}

TEST(PlaceOccurrence, EqualTimesMakeTwentyFourHours) {
  // Equal start and end minutes mean a whole day, not an empty span. In UTC there is no offset, so
  // 09:00 on 2 March ends at 09:00Z on 3 March.
  const auto p = place_occurrence("UTC", day_of("2026-03-02"), 9 * 60, 9 * 60);
  EXPECT_EQ(format_instant(p.end), "2026-03-03T09:00:00.000Z");
}

// ---------------------------------------------------------------------------
// The first day and the days after it.

struct DaysCase {
  // Used for PrintTo and as the generated test name.
  const char* name;
  const char* rule;
  const char* today;
  // Local days as YYYY-MM-DD. The test compares at most six, and a shorter list means the series
  // ended through COUNT or UNTIL.
  std::vector<std::string> expect;
};

// Shows only the case name when gtest prints a parameter.
void PrintTo(const DaysCase& c, std::ostream* os) { *os << c.name; }

class RuleDays : public ::testing::TestWithParam<DaysCase> {};

// days_of goes through first_day, so these rows check both the anchor chosen for today and the
// stepping after it.
TEST_P(RuleDays, FromTheFirstMatchingDay) {
  const auto& c = GetParam();
  EXPECT_EQ(days_of(c.rule, c.today, 6), c.expect);
}

// Biweekly trace: Wednesday 28 January sits in the week starting Monday 26 January. That Monday is
// before the anchor, so the first day is Friday 30 January. The week of 2 February is skipped,
// which gives 9 and 13 February, then 23 and 27 February, then 9 March. Monthly on the 31st skips
// February, April, June and September. COUNT=3 takes the first three days after the anchor, not
// counting Saturday 31 January itself. An UNTIL earlier than the first day gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RuleDays,
    ::testing::Values(
        DaysCase{"daily_starts_today", "FREQ=DAILY", "2026-01-31",
                 {"2026-01-31", "2026-02-01", "2026-02-02", "2026-02-03", "2026-02-04", "2026-02-05"}},
        // Saturday 31 January: the first Monday or Wednesday after it.
        DaysCase{"weekly_byday_today_not_matching", "FREQ=WEEKLY;BYDAY=MO,WE", "2026-01-31",
                 {"2026-02-02", "2026-02-04", "2026-02-09", "2026-02-11", "2026-02-16", "2026-02-18"}},
        DaysCase{"weekly_byday_today_matching", "FREQ=WEEKLY;BYDAY=SA", "2026-01-31",
                 {"2026-01-31", "2026-02-07", "2026-02-14", "2026-02-21", "2026-02-28", "2026-03-07"}},
        DaysCase{"weekly_without_byday_repeats_today", "FREQ=WEEKLY", "2026-02-04",
                 {"2026-02-04", "2026-02-11", "2026-02-18", "2026-02-25", "2026-03-04", "2026-03-11"}},
        // Every other week, counted from the anchor's week (Monday-first).
        DaysCase{"biweekly_from_a_wednesday", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR", "2026-01-28",
                 {"2026-01-30", "2026-02-09", "2026-02-13", "2026-02-23", "2026-02-27", "2026-03-09"}},
        DaysCase{"daily_filtered_by_day", "FREQ=DAILY;BYDAY=SA,SU", "2026-02-04",
                 {"2026-02-07", "2026-02-08", "2026-02-14", "2026-02-15", "2026-02-21", "2026-02-22"}},
        // Monthly on the 31st skips the months without one.
        DaysCase{"monthly_on_the_31st", "FREQ=MONTHLY", "2026-01-31",
                 {"2026-01-31", "2026-03-31", "2026-05-31", "2026-07-31", "2026-08-31", "2026-10-31"}},
        DaysCase{"monthly_bymonthday_later_this_month", "FREQ=MONTHLY;BYMONTHDAY=15", "2026-01-20",
                 {"2026-02-15", "2026-03-15", "2026-04-15", "2026-05-15", "2026-06-15", "2026-07-15"}},
        DaysCase{"monthly_last_day", "FREQ=MONTHLY;BYMONTHDAY=-1", "2026-02-10",
                 {"2026-02-28", "2026-03-31", "2026-04-30", "2026-05-31", "2026-06-30", "2026-07-31"}},
        DaysCase{"count_counts_from_the_anchor", "FREQ=WEEKLY;BYDAY=MO,WE;COUNT=3", "2026-01-31",
                 {"2026-02-02", "2026-02-04", "2026-02-09"}},
        DaysCase{"count_one", "FREQ=DAILY;COUNT=1", "2026-01-31", {"2026-01-31"}},
        // UNTIL is a local day: its time and "Z" do not move the last day.
        DaysCase{"until_date_time_keeps_its_day", "FREQ=DAILY;UNTIL=20260630T235959Z", "2026-06-28",
                 {"2026-06-28", "2026-06-29", "2026-06-30"}},
        DaysCase{"until_early_time_keeps_its_day", "FREQ=DAILY;UNTIL=20260630T000000Z", "2026-06-28",
                 {"2026-06-28", "2026-06-29", "2026-06-30"}},
        DaysCase{"until_plain_date", "FREQ=WEEKLY;BYDAY=TU;UNTIL=20260217", "2026-02-01",
                 {"2026-02-03", "2026-02-10", "2026-02-17"}},
        DaysCase{"until_before_the_first_day", "FREQ=DAILY;UNTIL=20260101", "2026-01-31", {}},
        DaysCase{"lower_case_rule", "freq=weekly;byday=tu", "2026-02-01",
                 {"2026-02-03", "2026-02-10", "2026-02-17", "2026-02-24", "2026-03-03", "2026-03-10"}}),
    [](const auto& info) { return std::string(info.param.name); });

// UNTIL by zone: "until 30 June" keeps 30 June 20:00 in New York (already
// 1 July in UTC) and drops 1 July 09:00 in Sydney (still 30 June in UTC).
TEST(Until, IsTheLastLocalDayInTheSeriesZone) {
  // The time and "Z" are ignored, and UNTIL is read as the local day 30 June in whatever zone the
  // days are later placed in.
  const auto rule = parse_rrule("FREQ=DAILY;UNTIL=20260630T235959Z");
  // Each row is a zone, the start minute of a one-hour occurrence, and the expected UTC start of
  // the series' last occurrence.
  struct Row {
    const char* zone;
    int start_minute;
    const char* last_start;
  };
  // In New York, 20:00 EDT (UTC-4) on 30 June is 00:00Z on 1 July and is still kept. In Sydney,
  // 09:00 AEST (UTC+10) on 30 June is 23:00Z on 29 June, and that is the last one.
  for (const Row& row : {Row{"America/New_York", 20 * 60, "2026-07-01T00:00:00.000Z"},
                         Row{"Australia/Sydney", 9 * 60, "2026-06-29T23:00:00.000Z"}}) {
    // A fresh iterator per row makes each zone walk the series from 29 June; the anchor is passed
    // directly, as with the daily rows above.
    RecurrenceDays days(rule, day_of("2026-06-29"));
    // Stays empty if next() never yields a day, which then fails the comparison.
    std::string last;
    while (auto d = days.next()) last = format_instant(place_occurrence(row.zone, *d, row.start_minute, row.start_minute + 60).start);
    // last holds the start of the final day the loop placed, so this checks where the series stops
    // in each zone.
    EXPECT_EQ(last, row.last_start) << row.zone;
  }
}

// ---------------------------------------------------------------------------
// Which rules are accepted, and the sentence of each refusal.

struct RuleCase {
  // Text passed unchanged to parse_rrule, and the only thing PrintTo shows.
  const char* rule;
  const char* refusal;  // nullptr: accepted; else a piece of the sentence
};

// The suite below has no name generator, so gtest names its cases by index; this printer makes
// failures show the rule text.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.rule; }

class RuleValidation : public ::testing::TestWithParam<RuleCase> {};

// An accepted rule must parse without throwing. A refused one must throw RuleError whose message
// contains the given piece and starts with "rrule". Any other exception type escapes the catch and
// gtest reports the test as failed.
TEST_P(RuleValidation, AcceptsTheSubsetAndNamesTheProblem) {
  const auto& c = GetParam();
  if (!c.refusal) {
    EXPECT_NO_THROW(parse_rrule(c.rule));
    return;
  }
  try {
    parse_rrule(c.rule);
    // Reached only when parse_rrule returned instead of throwing.
    ADD_FAILURE() << "accepted " << c.rule;
  } catch (const RuleError& e) {
    EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(std::string(e.what()).rfind("rrule", 0), 0u) << e.what();
  }
}

// The accepted rows include a trailing ";", BYMONTHDAY of -1, and WKST with UNTIL. BYMONTHDAY of 0
// and of 32 both give the "from 1 to 31" sentence. UNTIL is refused for a dashed date, a day that
// does not exist (30 February) and hour 25. An empty part name ("=3") gets the same sentence as
// text with no "=" at all.
INSTANTIATE_TEST_SUITE_P(
    Subset, RuleValidation,
    ::testing::Values(
        RuleCase{"FREQ=DAILY", nullptr}, RuleCase{"FREQ=WEEKLY;BYDAY=MO,WE;COUNT=8", nullptr},
        RuleCase{"FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;UNTIL=20260630T235959Z", nullptr},
        RuleCase{"FREQ=MONTHLY", nullptr}, RuleCase{"FREQ=MONTHLY;BYMONTHDAY=1,15,-1", nullptr},
        RuleCase{"FREQ=WEEKLY;BYDAY=SU;WKST=SU;UNTIL=20261231", nullptr},
        RuleCase{"FREQ=DAILY;", nullptr},  // a trailing separator
        RuleCase{"", "must not be empty"}, RuleCase{"hello", "parts like FREQ=WEEKLY"},
        RuleCase{"RRULE:FREQ=DAILY", "without \"RRULE:\""}, RuleCase{"INTERVAL=2", "must start with FREQ"},
        RuleCase{"FREQ=YEARLY", "FREQ must be DAILY, WEEKLY or MONTHLY"},
        RuleCase{"FREQ=HOURLY", "FREQ must be DAILY, WEEKLY or MONTHLY"},
        RuleCase{"FREQ=DAILY;BYHOUR=9", "BYHOUR is not supported"},
        RuleCase{"FREQ=DAILY;BYMINUTE=30", "BYMINUTE is not supported"},
        RuleCase{"FREQ=DAILY;BYSECOND=1", "BYSECOND is not supported"},
        RuleCase{"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1", "BYSETPOS is not supported"},
        RuleCase{"FREQ=DAILY;BYYEARDAY=1", "BYYEARDAY is not supported"},
        RuleCase{"FREQ=WEEKLY;BYWEEKNO=1", "BYWEEKNO is not supported"},
        RuleCase{"FREQ=DAILY;BYMONTH=1", "BYMONTH is not supported"},
        RuleCase{"FREQ=DAILY;FOO=1", "unknown part \"FOO\""},
        RuleCase{"FREQ=DAILY;FREQ=WEEKLY", "more than once"},
        RuleCase{"FREQ=WEEKLY;BYDAY=", "at least one day"},
        RuleCase{"FREQ=WEEKLY;BYDAY=MO,XX", "unknown day \"XX\""},
        RuleCase{"FREQ=MONTHLY;BYDAY=1MO", "without positions"},
        RuleCase{"FREQ=MONTHLY;BYDAY=-1FR", "without positions"},
        RuleCase{"FREQ=WEEKLY;BYMONTHDAY=3", "only with FREQ=MONTHLY"},
        RuleCase{"FREQ=MONTHLY;BYMONTHDAY=32", "from 1 to 31"},
        RuleCase{"FREQ=MONTHLY;BYMONTHDAY=0", "from 1 to 31"},
        RuleCase{"FREQ=DAILY;INTERVAL=0", "INTERVAL must be"},
        RuleCase{"FREQ=DAILY;INTERVAL=two", "INTERVAL must be"},
        RuleCase{"FREQ=DAILY;COUNT=0", "COUNT must be"},
        RuleCase{"FREQ=DAILY;COUNT=-3", "COUNT must be"},
        RuleCase{"FREQ=DAILY;COUNT=3;UNTIL=20261231", "COUNT or UNTIL, not both"},
        RuleCase{"FREQ=DAILY;UNTIL=2026-12-31", "UNTIL must be a date"},
        RuleCase{"FREQ=DAILY;UNTIL=20260230", "UNTIL must be a date"},
        RuleCase{"FREQ=DAILY;UNTIL=20261231T250000Z", "UNTIL must be a date"},
        RuleCase{"FREQ=DAILY;WKST=XY", "WKST must be a day code"},
        RuleCase{"FREQ=DAILY;=3", "parts like FREQ=WEEKLY"}));

// span_minutes(22:00, 06:00) is 120 minutes to midnight plus 360, so 480. offset_in_span counts
// minutes after the start and wraps past midnight, so 02:00 is 120 + 120 = 240. With the flag
// false, a time equal to the start is 0. With it true, the same time is 1440, so an equal end
// means a full day.
TEST(SpanOffsets, TimesBeforeTheStartWrapPastMidnight) {
  // An occurrence 22:00-06:00: 23:00 is 60 minutes in, 02:00 is 240, the end 480.
  EXPECT_EQ(span_minutes(22 * 60, 6 * 60), 480);
  EXPECT_EQ(offset_in_span(22 * 60, 23 * 60, false), 60);
  EXPECT_EQ(offset_in_span(22 * 60, 2 * 60, false), 240);
  EXPECT_EQ(offset_in_span(22 * 60, 6 * 60, true), 480);
  EXPECT_EQ(offset_in_span(22 * 60, 22 * 60, false), 0);
  EXPECT_EQ(offset_in_span(9 * 60, 9 * 60, true), 1440);  // the end of a 24-hour occurrence
}

}  // namespace
}  // namespace tandor
