/*
 * Table-driven checks of how time mentions are read from request text. Each row gives a phrase and
 * the start and end clocks it should yield, where "-" means that side stays unset. The rows cover
 * ranges with and without am/pm, 24-hour and "h" forms, single times, unmarked hours placed by
 * nearby words, and lengths turned into an end; other lists hold numbers that must yield no time
 * mention. Every case parses its text through a probe and inspects only the first time mention, so
 * a row passes only when that earliest mention carries both expected clocks.
 */
#include <gtest/gtest.h>

#include "engine_probe.hpp"
#include "rules/draft_writer.hpp"

namespace ai_shift_parser {
namespace {

using rules::mention_kind;
using testing_probe::probe;

// Turns an optional minute count into the table's clock text, with "-" for an unset side. This
// lets a row expect an open start or end through the same string comparison as a set one.
std::string clock(const std::optional<int>& minutes) {
  return minutes ? rules::format_clock(*minutes) : "-";
}

// Unmarked pairs take a working-day reading: "2-10" gives 14:00-22:00 and "4-12" gives
// 16:00-00:00, while "9-12" stays 09:00-12:00. A mark on one side carries to the other, so
// "10-6am" reads 22:00-06:00 and "1-5pm" reads 13:00-17:00.
TEST(time_recogniser, reads_ranges_and_single_times) {
  // start and end hold the expected clock strings, or "-" where that side must stay unset.
  struct row {
    const char* text;
    const char* start;
    const char* end;
  };
  // Ends are clock times of day, not durations, so an end earlier than the start stays as written,
  // as in "22:00-06:00". "24:00" reads as 00:00, and in "from 7h for 5h" the second "h" figure is
  // a length that gives 12:00.
  const row rows[] = {
      {"9-5", "09:00", "17:00"},
      {"9–5", "09:00", "17:00"},
      {"9 - 5", "09:00", "17:00"},
      {"10-2", "10:00", "14:00"},
      {"7-3", "07:00", "15:00"},
      {"6-2", "06:00", "14:00"},
      {"2-10", "14:00", "22:00"},
      {"12-8", "12:00", "20:00"},
      {"9-12", "09:00", "12:00"},
      {"4-12", "16:00", "00:00"},
      {"9am-5pm", "09:00", "17:00"},
      {"9AM - 5PM", "09:00", "17:00"},
      {"9 a.m. to 5 p.m.", "09:00", "17:00"},
      {"9-5pm", "09:00", "17:00"},
      {"1-5pm", "13:00", "17:00"},
      {"9am-5", "09:00", "17:00"},
      {"10pm-6am", "22:00", "06:00"},
      {"10-6am", "22:00", "06:00"},
      {"10pm-6", "22:00", "06:00"},
      {"12am-8am", "00:00", "08:00"},
      {"09:00-17:00", "09:00", "17:00"},
      {"22:00-06:00", "22:00", "06:00"},
      {"9-17", "09:00", "17:00"},
      {"0700-1500", "07:00", "15:00"},
      {"9:30 to 5:30", "09:30", "17:30"},
      {"8.30-4.30", "08:30", "16:30"},
      {"noon to 8", "12:00", "20:00"},
      {"midday-6", "12:00", "18:00"},
      {"4pm to midnight", "16:00", "00:00"},
      {"7 till 3", "07:00", "15:00"},
      {"7 til 3", "07:00", "15:00"},
      {"9 until 5", "09:00", "17:00"},
      {"between 9 and 5", "09:00", "17:00"},
      {"from 8 in the morning until 4 in the afternoon", "08:00", "16:00"},
      {"6 in the evening till 11", "18:00", "23:00"},
      {"10 at night to 6", "22:00", "06:00"},
      {"9 o'clock to 5 o'clock", "09:00", "17:00"},
      {"24:00-08:00", "00:00", "08:00"},
      {"at 9am", "09:00", "-"},
      {"at 3", "15:00", "-"},
      {"@ 7:30", "07:30", "-"},
      {"from 10:30", "10:30", "-"},
      {"starting at 2pm", "14:00", "-"},
      {"9:15", "09:15", "-"},
      {"until 4pm", "-", "16:00"},
      {"finishing at 11", "-", "11:00"},
      // The continental way: 24-hour, "h" between hours and minutes.
      {"7h-11h", "07:00", "11:00"},
      {"19h30-23h", "19:30", "23:00"},
      {"7h30 to 15h", "07:30", "15:00"},
      {"22h-6h", "22:00", "06:00"},
      {"0h-8h", "00:00", "08:00"},
      {"14h", "14:00", "-"},
      {"from 7h for 5h", "07:00", "12:00"},
  };
  for (const auto& r : rows) {
    const probe p(r.text);
    const auto m = p.first(mention_kind::time);
    // ASSERT stops the test at the first row with no time mention, because m is dereferenced next.
    // The row's text is streamed so the failure names it.
    ASSERT_TRUE(m) << r.text;
    // EXPECT rather than ASSERT, so a single run reports every wrong clock and not only the first.
    EXPECT_EQ(clock(m->start_minutes), r.start) << r.text;
    EXPECT_EQ(clock(m->end_minutes), r.end) << r.text;
  }
}

// Each text must yield no time mention at all. The list includes ranges followed by a unit, lone
// numbers, impossible clocks such as "9:75" and "13pm", dates, phone-like numbers, ordinals, and
// lengths in hours with no start.
TEST(time_recogniser, leaves_numbers_that_are_not_times) {
  const char* rows[] = {"2-3 weeks", "9", "a team of 5", "25-27", "9:75", "13pm", "0am",
                        "2026-12-19", "555-1234", "for 6 weeks", "on the 5th", "5/3",
                        "between 9", "room 12", "for 8h", "a 10h shift", "7 h", "25h",
                        "19h75"};
  for (const char* text : rows) EXPECT_EQ(probe(text).count(mention_kind::time), 0) << text;
}

// Pairs with no am/pm are moved by the words around them. With no cue, "9-6" is 09:00-18:00;
// "nights" or "close" after it gives 21:00-06:00 instead. In "mixologist 8-2" the start becomes
// 20:00, and the end, 02:00, falls after midnight.
TEST(time_recogniser, places_unmarked_hours_by_the_words_around_them) {
  struct row {
    const char* text;
    const char* start;
    const char* end;
  };
  const row rows[] = {
      {"5:45-1:45 breakfast set-up", "05:45", "13:45"},
      {"5-1 breakfast", "05:00", "13:00"},
      {"4-9 supper", "16:00", "21:00"},
      {"mixologist 8-2", "20:00", "02:00"},
      {"sommelier 6-11", "18:00", "23:00"},
      {"bedtime 8-10", "20:00", "22:00"},
      {"tuck-in 7-9", "19:00", "21:00"},
      {"supper round 5-7", "17:00", "19:00"},
      {"early start 5-8", "05:00", "08:00"},
      {"9-6", "09:00", "18:00"},
      {"mornings 9-6", "09:00", "18:00"},
      {"9-6 open", "09:00", "18:00"},
      {"9-6 nights", "21:00", "06:00"},
      {"nights 10-6", "22:00", "06:00"},
      {"eves 5-11", "17:00", "23:00"},
      {"9-6 close", "21:00", "06:00"},
      {"morns 6-2", "06:00", "14:00"},
      {"lunch 11-3", "11:00", "15:00"},
      {"nights 12-8", "00:00", "08:00"},
      {"nights 10p-6a", "22:00", "06:00"},
      {"bar 7-1", "19:00", "01:00"},
      {"bar sun 6-12", "18:00", "00:00"},
      {"6-2 prep", "06:00", "14:00"},
      {"brunch 10-4", "10:00", "16:00"},
      {"5-10 dinner service", "17:00", "22:00"},
      {"night watch harbour yard every sun 10-6", "22:00", "06:00"},
      // A word of the time of day outweighs a nearer meal or service word.
      {"early doors bar sat 10-6", "10:00", "18:00"},
      {"morning bar 10-6", "10:00", "18:00"},
      {"bar 10-6 lates", "22:00", "06:00"},
      // Trades move an unmarked hour only to where their work starts.
      {"bartender fri 7-1", "19:00", "01:00"},
      {"waitress sat 6-11", "18:00", "23:00"},
      {"door supervisor 9-3", "21:00", "03:00"},
      {"bartender fri and sat 7-1", "19:00", "01:00"},
      {"barista 5-11", "05:00", "11:00"},
      {"barista 1-7", "13:00", "19:00"},
      {"waiter sat 11-3", "11:00", "15:00"},
      {"bar 10-6", "10:00", "18:00"},
      {"bartender from 8", "20:00", "-"},
      // "bar" taking days out of a set names no part of the day.
      {"every day bar sun 7-1", "07:00", "13:00"},
      {"all week bar weds 6-9", "06:00", "09:00"},
      // "days" after a pair that does not rise names day shifts, not a count.
      {"7-7 days", "07:00", "19:00"},
      {"8-4 days", "08:00", "16:00"},
      {"6-9 wk days", "06:00", "09:00"},
      // Marked times keep their marks whatever the words say.
      {"nights 9am-5pm", "09:00", "17:00"},
      // The day part of another clause does not reach across it.
      {"Jane 9-5, Sam nights 10-6", "09:00", "17:00"},
      {"from 8 nights", "20:00", "-"},
      {"9ish", "09:00", "-"},
      {"at 7 sharp", "07:00", "-"},
  };
  for (const auto& r : rows) {
    const probe p(r.text);
    // Only the earliest time mention is checked, so "Jane 9-5, Sam nights 10-6" tests the first
    // clause's pair alone.
    const auto m = p.first(mention_kind::time);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(clock(m->start_minutes), r.start) << r.text;
    EXPECT_EQ(clock(m->end_minutes), r.end) << r.text;
  }
}

// Each text has a start but its length stands too far from it, so the first time mention must keep
// its start and have no end.
TEST(time_recogniser, a_length_far_from_its_start_is_not_read) {
  // Too many words, or a clause boundary, between the length and the start.
  for (const char* text : {"a 10 hour day for the big office clean starting 9pm",
                           "8 hours, Sam starting 9pm", "6 hours Monday starting 9pm"}) {
    const auto m = probe(text).first(mention_kind::time);
    ASSERT_TRUE(m) << text;
    EXPECT_FALSE(m->end_minutes) << text;
  }
}

// A length in hours or minutes, written in digits or words, is added to the start and wraps past
// midnight. For example, "at 10pm for 8 hours" gives 22:00 plus 480 minutes, which is 06:00.
TEST(time_recogniser, reads_a_length_as_the_end) {
  struct row {
    const char* text;
    const char* start;
    const char* end;
  };
  const row rows[] = {
      {"from 7am for 5 hours", "07:00", "12:00"},
      {"from 7 for 5 hrs", "07:00", "12:00"},
      {"at 10pm for 8 hours", "22:00", "06:00"},
      {"2pm for 90 mins", "14:00", "15:30"},
      {"8am for 45 min", "08:00", "08:45"},
      {"2pm for 1h30", "14:00", "15:30"},
      {"from 9 for an hour and a half", "09:00", "10:30"},
      {"from 10am for 2 and a half hours", "10:00", "12:30"},
      {"from 9pm for 1 hour and 30 mins", "21:00", "22:30"},
      {"9am for half an hour", "09:00", "09:30"},
      {"90 mins from 2pm", "14:00", "15:30"},
      {"9am for an hour", "09:00", "10:00"},
      {"from 2pm for three hours", "14:00", "17:00"},
      {"a 10 hour shift starting 8pm", "20:00", "06:00"},
      {"10-hour shift from 8am", "08:00", "18:00"},
      {"8hr shift starting at 6am", "06:00", "14:00"},
      {"4 hours from 9:30", "09:30", "13:30"},
      // The words naming the shift may stand between the length and its start.
      {"a 10 hour waking night starting 9pm", "21:00", "07:00"},
      {"a 12 hour night watch starting 7pm", "19:00", "07:00"},
      {"a 6 hour deep clean starting 10pm", "22:00", "04:00"},
      {"6-hour office clean from 6am", "06:00", "12:00"},
  };
  for (const auto& r : rows) {
    const probe p(r.text);
    const auto m = p.first(mention_kind::time);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(clock(m->start_minutes), r.start) << r.text;
    EXPECT_EQ(clock(m->end_minutes), r.end) << r.text;
    // A count of one shows that the length and its start merge into a single mention rather than
    // leaving a second time.
    EXPECT_EQ(p.count(mention_kind::time), 1) << r.text;
  }
  // A length with no start is no time, and "2-3 hours" is a quantity.
  for (const char* text : {"for 5 hours", "a 10 hour shift", "2-3 hours", "2-3 hrs",
                           "2-3 days"}) {
    // With no start a length names no clock, and a dashed pair followed by a unit is read as a
    // quantity.
    EXPECT_EQ(probe(text).count(mention_kind::time), 0) << text;
  }
}

}  // namespace
}  // namespace ai_shift_parser
