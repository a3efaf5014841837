// Pure rules behind series-wide edits: moving a recurrence rule by whole days,
// laying a split on a moved shift, the template's wall-clock split, and the
// moment text that names a shift in refusals.
#include <gtest/gtest.h>

#include "modules/scheduling/business_activity.hpp"
#include "modules/scheduling/series_template.hpp"
#include "modules/scheduling/shift_update_segments.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {
namespace {

// Dereferences the parse result without checking it, so every fixture text must be a valid
// instant.
EpochMs at(const char* text) { return *parse_instant(text); }

// Day-based parts move and wrap, while DAILY and COUNT stay. TU moved by -9 becomes SU, since -9
// days is -2 days in the week. BYMONTHDAY wraps within 1..31: 31+1 gives 1. Negative month days
// count back from the end: -2+1 gives -1, and -1+1 gives -31. UNTIL moves as a calendar date. With
// INTERVAL above 1, WKST is written and moved too, starting from MO when the rule has none, so a
// shift of 1 gives TU. A move of 14 days is a whole number of weeks and changes nothing.
TEST(ShiftRuleDays, MovesEveryDayPartOfTheRule) {
  struct Case {
    const char* rule;
    int days;
    const char* expected;
  } cases[] = {
      {"FREQ=DAILY", 3, "FREQ=DAILY"},
      {"FREQ=WEEKLY;BYDAY=MO,WE", 0, "FREQ=WEEKLY;BYDAY=MO,WE"},
      {"FREQ=WEEKLY;BYDAY=MO,WE", 1, "FREQ=WEEKLY;BYDAY=TU,TH"},
      {"FREQ=WEEKLY;BYDAY=SU", 1, "FREQ=WEEKLY;BYDAY=MO"},
      {"FREQ=WEEKLY;BYDAY=MO,FR", -1, "FREQ=WEEKLY;BYDAY=SU,TH"},
      {"FREQ=WEEKLY;BYDAY=TU", 7, "FREQ=WEEKLY;BYDAY=TU"},
      {"FREQ=WEEKLY;BYDAY=TU", -9, "FREQ=WEEKLY;BYDAY=SU"},
      // Weekly with an interval: the week boundary turns too, so the same
      // weeks count.
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,MO", 1, "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU;WKST=TU"},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;WKST=SU", 2, "FREQ=WEEKLY;INTERVAL=2;BYDAY=WE;WKST=TU"},
      {"FREQ=WEEKLY;INTERVAL=1;BYDAY=MO", 1, "FREQ=WEEKLY;INTERVAL=1;BYDAY=TU"},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO", 14, "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO"},
      {"FREQ=MONTHLY;BYMONTHDAY=15,31", 1, "FREQ=MONTHLY;BYMONTHDAY=16,1"},
      {"FREQ=MONTHLY;BYMONTHDAY=1", -1, "FREQ=MONTHLY;BYMONTHDAY=31"},
      {"FREQ=MONTHLY;BYMONTHDAY=-1", 1, "FREQ=MONTHLY;BYMONTHDAY=-31"},
      {"FREQ=MONTHLY;BYMONTHDAY=-2", 1, "FREQ=MONTHLY;BYMONTHDAY=-1"},
      {"FREQ=DAILY;UNTIL=20261231T235959Z", 1, "FREQ=DAILY;UNTIL=20270101T235959Z"},
      {"FREQ=DAILY;UNTIL=20260301", -1, "FREQ=DAILY;UNTIL=20260228"},
      {"FREQ=DAILY;COUNT=10", 5, "FREQ=DAILY;COUNT=10"},
  };
  // Streams the rule and day count so a failure names its case.
  for (const auto& c : cases) {
    EXPECT_EQ(shift_rule_days(c.rule, c.days), c.expected) << c.rule << " by " << c.days;
  }
}

// 2028 is a leap year, so 28 Feb moves to 29 Feb. Text that does not parse comes back unchanged
// rather than failing.
TEST(ShiftDateText, MovesCalendarDays) {
  EXPECT_EQ(shift_date_text("2026-02-28", 1), "2026-03-01");
  EXPECT_EQ(shift_date_text("2028-02-28", 1), "2028-02-29");
  EXPECT_EQ(shift_date_text("2027-01-01", -1), "2026-12-31");
  EXPECT_EQ(shift_date_text("not a date", 3), "not a date");
}

struct Part {
  const char* type;
  const char* start;
  const char* end;
};

// Builds Segments from text times, leaving the first Segment field empty.
std::vector<Segment> segments(std::initializer_list<Part> parts) {
  std::vector<Segment> out;
  for (const auto& p : parts) out.push_back({"", p.type, at(p.start), at(p.end)});
  return out;
}

// Reduces segments to comparable triples of type and formatted times, so mismatches print
// readably.
std::vector<std::tuple<std::string, std::string, std::string>> texts(const std::vector<Segment>& segs) {
  std::vector<std::tuple<std::string, std::string, std::string>> out;
  for (const auto& s : segs) out.emplace_back(s.service_type_id, format_instant(s.start_at), format_instant(s.end_at));
  return out;
}

TEST(PlaceSegments, KeepsWallClockOffsetsAndEndsWithTheShift) {
  const auto split = segments({{"care", "2026-03-02T09:00:00.000Z", "2026-03-02T12:00:00.000Z"},
                               {"clean", "2026-03-02T12:00:00.000Z", "2026-03-02T17:00:00.000Z"}});
  // The pattern is taken relative to the 09:00 UTC start, which is 09:00 in London in early March,
  // when the UK is on GMT.
  const auto pattern = segment_pattern(split, "Europe/London", at("2026-03-02T09:00:00.000Z"));
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    std::vector<std::tuple<std::string, std::string, std::string>> expected;
  } cases[] = {
      {"a day later, same length",
       "2026-03-03T09:00:00.000Z",
       "2026-03-03T17:00:00.000Z",
       {{"care", "2026-03-03T09:00:00.000Z", "2026-03-03T12:00:00.000Z"},
        {"clean", "2026-03-03T12:00:00.000Z", "2026-03-03T17:00:00.000Z"}}},
      {"after the clocks went forward: 12:00 local is 11:00 UTC",
       "2026-03-30T08:00:00.000Z",
       "2026-03-30T16:00:00.000Z",
       {{"care", "2026-03-30T08:00:00.000Z", "2026-03-30T11:00:00.000Z"},
        {"clean", "2026-03-30T11:00:00.000Z", "2026-03-30T16:00:00.000Z"}}},
      {"longer: the last part is stretched",
       "2026-03-03T09:00:00.000Z",
       "2026-03-03T19:00:00.000Z",
       {{"care", "2026-03-03T09:00:00.000Z", "2026-03-03T12:00:00.000Z"},
        {"clean", "2026-03-03T12:00:00.000Z", "2026-03-03T19:00:00.000Z"}}},
      {"shorter than the first part: one part is left",
       "2026-03-03T09:00:00.000Z",
       "2026-03-03T11:00:00.000Z",
       {{"care", "2026-03-03T09:00:00.000Z", "2026-03-03T11:00:00.000Z"}}},
  };
  for (const auto& c : cases) {
    // The cases show the rules: boundaries keep their local wall-clock time, a longer shift
    // stretches the last part to the shift end, and a shorter one drops parts past the end and
    // clips the part that crosses it.
    EXPECT_EQ(texts(place_segments(pattern, "Europe/London", at(c.start), at(c.end))), c.expected)
        << c.what;
  }
  // An empty pattern places nothing.
  EXPECT_TRUE(place_segments({}, "UTC", at(cases[0].start), at(cases[0].end)).empty());
}

TEST(PlaceSegments, FallsBackToElapsedTimeWhenWallClockBoundariesWouldNotCover) {
  // Split at 01:30 and 02:15 local on an ordinary night. On the night the
  // clocks go forward in London (01:00 -> 02:00), 01:30 lands at 01:30 UTC
  // but 02:15 at 01:15 UTC: out of order, so elapsed offsets are used.
  const auto split = segments({{"a", "2026-03-02T00:30:00.000Z", "2026-03-02T01:30:00.000Z"},
                               {"b", "2026-03-02T01:30:00.000Z", "2026-03-02T02:15:00.000Z"},
                               {"c", "2026-03-02T02:15:00.000Z", "2026-03-02T04:00:00.000Z"}});
  // The elapsed offsets here are a 0–60 min, b 60–105 min, and c 105–210 min. On the new shift,
  // which runs 00:30–03:00 UTC, c is clipped to the shift end at 03:00.
  const auto pattern = segment_pattern(split, "Europe/London", at("2026-03-02T00:30:00.000Z"));
  const auto placed =
      place_segments(pattern, "Europe/London", at("2026-03-29T00:30:00.000Z"), at("2026-03-29T03:00:00.000Z"));
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"a", "2026-03-29T00:30:00.000Z", "2026-03-29T01:30:00.000Z"},
      {"b", "2026-03-29T01:30:00.000Z", "2026-03-29T02:15:00.000Z"},
      {"c", "2026-03-29T02:15:00.000Z", "2026-03-29T03:00:00.000Z"},
  };
  EXPECT_EQ(texts(placed), expected);
}

TEST(WallSegments, LaysThePatternOnTheTemplateSpanWrappingMidnight) {
  // Part a covers minutes 0–180 of the template and b covers 180–480.
  const std::vector<SegmentPart> pattern = {{"a", 0, 180, 0, 0}, {"b", 180, 480, 180 * 60'000, 0}};
  struct Case {
    int start;
    int span;
    std::vector<std::tuple<std::string, int, int>> expected;
  } cases[] = {
      {9 * 60, 8 * 60, {{"a", 540, 720}, {"b", 720, 1020}}},
      {22 * 60, 8 * 60, {{"a", 1320, 60}, {"b", 60, 360}}},
      {9 * 60, 2 * 60, {{"a", 540, 660}}},
      {9 * 60, 24 * 60, {{"a", 540, 720}, {"b", 720, 540}}},
  };
  for (const auto& c : cases) {
    std::vector<std::tuple<std::string, int, int>> got;
    for (const auto& p : wall_segments(pattern, c.start, c.span)) got.emplace_back(p.service_type_id, p.start_minute, p.end_minute);
    EXPECT_EQ(got, c.expected) << c.start << "+" << c.span;
  }
}

// The local day can differ from the UTC day. 23:30 UTC on 31 July is 00:30 on 1 August in London
// (UTC+1 in summer), and 02:05 UTC on 14 September is 22:05 on 13 September in New York (UTC−4).
TEST(MomentText, NamesTheDayAndTimeInTheZone) {
  EXPECT_EQ(moment_text("UTC", at("2026-03-03T09:00:00.000Z")), "Tue 3 Mar 2026 at 09:00");
  EXPECT_EQ(moment_text("Europe/London", at("2026-07-31T23:30:00.000Z")), "Sat 1 Aug 2026 at 00:30");
  EXPECT_EQ(moment_text("America/New_York", at("2026-09-14T02:05:00.000Z")), "Sun 13 Sep 2026 at 22:05");
}

}  // namespace
}  // namespace tandor::scheduling
