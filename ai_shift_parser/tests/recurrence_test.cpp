/*
 * Tests the recurrence recogniser, clause grouping and the rule and draft writers by passing short
 * rota phrases through testing_probe::probe and checking the mentions it finds, by kind. Day sets
 * come back as a seven-bit mask, and days_of turns that mask into RFC 5545 day codes so the
 * expectations read like the BYDAY part of a rule. The expected dates read as if the reference day
 * were Wednesday 2026-12-16, the date testing_probe::wednesday is written as, so a month that has
 * already passed rolls into 2027. Clause tests call group_into_clauses, then note_own_day_parts
 * where it is used, then share_between_clauses, in that order.
 */
#include <gtest/gtest.h>

#include "engine_probe.hpp"
#include "rules/clauses.hpp"
#include "rules/draft_writer.hpp"

namespace ai_shift_parser {
namespace {

using rules::mention_kind;
using testing_probe::probe;

// Bit d of the mask stands for codes[d], counting from Monday; for example 0x15 sets bits 0, 2 and
// 4 and gives "MO,WE,FR". The output is always in week order, whatever order the text named the
// days in, which is why "Fri-Mon" expects "MO,FR,SA,SU".
std::string days_of(std::uint8_t mask) {
  static const char* codes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
  std::string out;
  for (int d = 0; d < 7; ++d) {
    // A comma goes before every code except the first, and an empty mask gives an empty string.
    if (mask & (1u << d)) out += std::string(out.empty() ? "" : ",") + codes[d];
  }
  return out;
}

// Each row must give one days mention with the stated set and interval. A plural, "every", a
// range, a list or a shorthand must each turn weekdays into a repeating set, and a range such as
// Fri-Mon wraps over the end of the week.
TEST(recurrence_recogniser, reads_recurring_weekday_sets) {
  struct row {
    const char* text;
    const char* days;
    int interval;
  };
  const row rows[] = {
      {"Mon–Fri", "MO,TU,WE,TH,FR", 1},
      {"mon-fri", "MO,TU,WE,TH,FR", 1},
      {"Monday to Friday", "MO,TU,WE,TH,FR", 1},
      {"from Tuesday through Saturday", "TU,WE,TH,FR,SA", 1},
      {"Fri-Mon", "MO,FR,SA,SU", 1},
      {"weekdays", "MO,TU,WE,TH,FR", 1},
      {"every weekday", "MO,TU,WE,TH,FR", 1},
      {"weekends", "SA,SU", 1},
      {"every weekend", "SA,SU", 1},
      {"Tuesdays and Thursdays", "TU,TH", 1},
      {"Tue/Thu", "TU,TH", 1},
      {"every Saturday", "SA", 1},
      {"each Wednesday", "WE", 1},
      {"on Sundays", "SU", 1},
      {"Mon, Wed and Fri", "MO,WE,FR", 1},
      {"Mon, Wed, and Fri", "MO,WE,FR", 1},
      {"every Monday and Wednesday", "MO,WE", 1},
      {"every other Saturday", "SA", 2},
      {"alternate Fridays", "FR", 2},
      {"every second Sunday", "SU", 2},
      {"Sat/Sun", "SA,SU", 1},
      {"wk ends", "SA,SU", 1},
      {"w/e", "SA,SU", 1},
  };
  // The row's text is streamed into every assertion so that a failing row names itself.
  for (const auto& r : rows) {
    const probe p(r.text);
    const auto m = p.first(mention_kind::days);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(days_of(m->days), r.days) << r.text;
    EXPECT_EQ(m->interval, r.interval) << r.text;
    // Expecting zero dates checks that the same weekday words are not read twice, once as a set
    // and again as one-off days.
    EXPECT_EQ(p.count(mention_kind::date), 0) << r.text;
  }
}

// Without a plural, "every" or a range, named weekdays are one-off dates, so "Monday and
// Wednesday" gives two dates and no set.
TEST(recurrence_recogniser, singular_weekdays_are_one_off_dates) {
  EXPECT_EQ(probe("Monday").count(mention_kind::date), 1);
  EXPECT_EQ(probe("Monday and Wednesday").count(mention_kind::date), 2);
  EXPECT_EQ(probe("Monday and Wednesday").count(mention_kind::days), 0);
  // Everyday words that are also weekday abbreviations need a capital or context.
  EXPECT_EQ(probe("she sat down").scanned.mentions.size(), 0u);
  EXPECT_EQ(probe("in the sun").scanned.mentions.size(), 0u);
  // The capitalised abbreviation standing alone is read as a day.
  EXPECT_EQ(probe("Sat").count(mention_kind::date), 1);
  // "n" joins two days the way "and" does.
  EXPECT_EQ(probe("sat n sun 9-5").count(mention_kind::date), 2);
  // Adding "every" turns the same pair into one days mention instead of two dates.
  EXPECT_EQ(probe("every sat n sun 9-5").count(mention_kind::days), 1);
}

// Frequencies carry a unit and an interval. Fortnightly, biweekly and "every fortnight" all map to
// weekly with interval 2, and "every three weeks" shows that numbers written as words are read.
TEST(recurrence_recogniser, reads_frequencies) {
  struct row {
    const char* text;
    rules::frequency freq;
    int interval;
  };
  const row rows[] = {
      {"daily", rules::frequency::daily, 1},
      {"every day", rules::frequency::daily, 1},
      {"each morning", rules::frequency::daily, 1},
      {"weekly", rules::frequency::weekly, 1},
      {"every week", rules::frequency::weekly, 1},
      {"once a week", rules::frequency::weekly, 1},
      {"every other week", rules::frequency::weekly, 2},
      {"every 2 weeks", rules::frequency::weekly, 2},
      {"every three weeks", rules::frequency::weekly, 3},
      {"fortnightly", rules::frequency::weekly, 2},
      {"biweekly", rules::frequency::weekly, 2},
      {"bi-weekly", rules::frequency::weekly, 2},
      {"every fortnight", rules::frequency::weekly, 2},
      {"monthly", rules::frequency::monthly, 1},
      {"every month", rules::frequency::monthly, 1},
  };
  for (const auto& r : rows) {
    const auto m = probe(r.text).first(mention_kind::frequency);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->freq, r.freq) << r.text;
    EXPECT_EQ(m->interval, r.interval) << r.text;
  }
}

// An ending is either an amount in weeks, months or shifts, or an until date. For until rows only
// the date is checked, and for the others only the amount. A fortnight counts as two weeks, and
// shifts, visits and services all count shifts.
TEST(recurrence_recogniser, reads_endings) {
  struct row {
    const char* text;
    rules::ending_kind kind;
    int amount;
    const char* until;
  };
  // An until date resolves to its next occurrence on or after the reference day. 16 December is
  // that same day in 2026, while 30 June has passed and becomes 2027. The expected 2027-05-03
  // reads "5/3" month first, and the end of February lands on the 28th because 2027 is not a leap
  // year.
  const row rows[] = {
      {"for 6 weeks", rules::ending_kind::weeks, 6, ""},
      {"for six weeks", rules::ending_kind::weeks, 6, ""},
      {"for a week", rules::ending_kind::weeks, 1, ""},
      {"for a fortnight", rules::ending_kind::weeks, 2, ""},
      {"for 3 months", rules::ending_kind::months, 3, ""},
      {"for 10 shifts", rules::ending_kind::count, 10, ""},
      {"for ten visits", rules::ending_kind::count, 10, ""},
      {"8 times", rules::ending_kind::count, 8, ""},
      {"for 6 services", rules::ending_kind::count, 6, ""},
      {"until 30 June", rules::ending_kind::until, 0, "2027-06-30"},
      {"until June 30th", rules::ending_kind::until, 0, "2027-06-30"},
      {"till Dec 31", rules::ending_kind::until, 0, "2026-12-31"},
      {"until 16 December", rules::ending_kind::until, 0, "2026-12-16"},
      {"through 2027-03-31", rules::ending_kind::until, 0, "2027-03-31"},
      {"until the end of February", rules::ending_kind::until, 0, "2027-02-28"},
      {"ending 5/3", rules::ending_kind::until, 0, "2027-05-03"},
  };
  for (const auto& r : rows) {
    const auto m = probe(r.text).first(mention_kind::ending);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->ending, r.kind) << r.text;
    if (r.kind == rules::ending_kind::until) {
      EXPECT_EQ(format_iso_date(m->date), r.until) << r.text;
    } else {
      EXPECT_EQ(m->amount, r.amount) << r.text;
    }
  }
  // A bare number after "until" is not taken as a date, and a count of shifts with no "for" before
  // it is not an ending.
  EXPECT_EQ(probe("until 5").count(mention_kind::ending), 0);
  EXPECT_EQ(probe("2 shifts").count(mention_kind::ending), 0);
  // "wk days" names the working week; the hour before it is no count of weeks.
  EXPECT_EQ(probe("6-9 wk days").count(mention_kind::ending), 0);
}

// A weekday becomes a repeating set when it stands beside a plural day part (morns, nights, eves),
// a weekly word, or an amount or end date for the series. The rows cover each of these triggers,
// in both orders.
TEST(recurrence_recogniser, weekdays_repeat_beside_a_plural_day_part_or_a_weekly_word) {
  struct row {
    const char* text;
    const char* days;
  };
  const row rows[] = {
      {"tues morns 8-11", "TU"},
      {"sat+sun nights 8-8", "SA,SU"},
      {"tue+thu morns 7-10", "TU,TH"},
      {"eves mon and wed 5-9", "MO,WE"},
      {"mon and wed 5-9 every week", "MO,WE"},
      {"sat and sun 9-5 weekly", "SA,SU"},
      {"wk day morns 6-10", "MO,TU,WE,TH,FR"},
      {"6-9 wk days", "MO,TU,WE,TH,FR"},
      {"sat+sun aftns 1-5", "SA,SU"},
      {"sat & sun eves 7-11", "SA,SU"},
      {"mon wed 9-1 for 6 visits", "MO,WE"},
      {"sat and sun 8-2 for a month", "SA,SU"},
      // Two days side by side, the way a rota is written.
      {"tue thu 5-8 pm", "TU,TH"},
      // A list with an amount of the series in any unit of the work.
      {"mon+thu 7h-9h for 8 cleans", "MO,TH"},
      {"tue and fri 2-5 for ten sessions", "TU,FR"},
      {"sat+sun 8-12 x6 lessons", "SA,SU"},
      // A list with an end date, or an amount in nights, days or trips.
      {"fri+sat 7-1 until 28 Feb", "FR,SA"},
      {"mon n wed 6-8pm through 31 Mar", "MO,WE"},
      {"sat & sun 8-2 till the end of the month", "SA,SU"},
      {"mon & wed 10pm-6am for 8 nights", "MO,WE"},
      {"tue and thu 9-3 for 6 outings", "TU,TH"},
  };
  for (const auto& r : rows) {
    const probe p(r.text);
    const auto m = p.first(mention_kind::days);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(days_of(m->days), r.days) << r.text;
    EXPECT_EQ(p.count(mention_kind::date), 0) << r.text;
  }
  // A singular day part, or none, leaves them one-off dates.
  EXPECT_EQ(probe("tues morning 8-11").count(mention_kind::date), 1);
  // Two days joined by "+" with no plural part stay two dates. "for 3 cleaners" counts people, so
  // it does not make a series either.
  EXPECT_EQ(probe("sat+sun 8-8").count(mention_kind::date), 2);
  EXPECT_EQ(probe("sat+sun 8-8 for 3 cleaners").count(mention_kind::date), 2);
  EXPECT_EQ(probe("Monday Wednesday 9-5").count(mention_kind::date), 2);
  EXPECT_EQ(probe("Monday 9-5 for 3 weeks").count(mention_kind::date), 1);
  // A weekly word that follows a comma and runs on into more text does not make the days before it
  // a set.
  EXPECT_EQ(probe("mon and wed 5-9, every week after that Jane").count(mention_kind::days), 0);
  // The kind of shift before one weekday names that day's shift: one date.
  for (const char* text : {"lates wed 3-11", "earlies thu 6-2", "nights fri 10-6"}) {
    const probe p(text);
    EXPECT_EQ(p.count(mention_kind::date), 1) << text;
    EXPECT_EQ(p.count(mention_kind::days), 0) << text;
  }
  // An end date in another clause does not reach back over a comma.
  const probe split("sat+sun 8-8, Sam mon 9-5 until 28 Feb");
  // The two days before the comma and "mon" after it make three dates. This shows that one weekday
  // with its own end date also stays a one-off date, just as "Monday 9-5 for 3 weeks" does above.
  EXPECT_EQ(split.count(mention_kind::date), 3);
  EXPECT_EQ(split.count(mention_kind::days), 0);
}

// The words sat and sun count as dates only where their position shows a day: after a time or a
// day part, closing a clause after a name or a place, or beside from, till or for. Elsewhere they
// are ordinary words and give nothing, and no row may give a days set.
TEST(recurrence_recogniser, everyday_weekday_words_are_days_where_they_stand) {
  struct row {
    const char* text;
    int dates;
  };
  const row rows[] = {
      // After a time, a day part or another day.
      {"4-9 supper sat", 1},
      {"a 10 hour waking night starting 9pm sat", 1},
      {"from 10 for 6 hours sun", 1},
      {"swim teaching 1-4 sat at Riverside Pool", 1},
      {"6-2 prep mon", 1},
      // Closing a clause after a name or a place.
      {"Kofi 10-6, Marta mon", 1},
      {"Kofi nights Harbour Yard sun", 1},
      {"Marta mon, Kofi tue", 2},
      {"Oak Lodge sat for Tom 10pm-7am", 1},
      // Before "from", "till" and the like, or after "for".
      {"Ayumi wed from 10", 1},
      {"Lina sun till 2", 1},
      {"cover for sun", 1},
      {"sun 7h-13h", 1},
      // The everyday word.
      {"she sat", 0},
      {"they sat at the back", 0},
      {"in the sun 9-5", 0},
      {"a sun lounger", 0},
      {"the sun", 0},
      {"we sat down", 0},
      {"she sat for an hour", 0},
      {"she sat from 9", 0},
      {"in the sun from 9", 0},
  };
  for (const auto& r : rows) {
    const probe p(r.text);
    EXPECT_EQ(p.count(mention_kind::date), r.dates) << r.text;
    EXPECT_EQ(p.count(mention_kind::days), 0) << r.text;
  }
}

// An exception phrase takes a base set (all week, every day, 7 days, weekdays or a range) and
// removes the days after but, except, bar, not or apart from. For example, "Mon-Sat but not Wed"
// is bits 0 to 5 minus bit 2, which gives MO,TU,TH,FR,SA.
TEST(recurrence_recogniser, reads_shorthand_and_exceptions) {
  struct row {
    const char* text;
    const char* days;
  };
  const row rows[] = {
      {"wk days", "MO,TU,WE,TH,FR"},
      {"wkdays", "MO,TU,WE,TH,FR"},
      {"wkends", "SA,SU"},
      {"sat/sun", "SA,SU"},
      {"all week but Sunday", "MO,TU,WE,TH,FR,SA"},
      {"all week except sat and sun", "MO,TU,WE,TH,FR"},
      {"every day except Sunday", "MO,TU,WE,TH,FR,SA"},
      {"daily except Sat, Sun", "MO,TU,WE,TH,FR"},
      {"7 days but Mon", "TU,WE,TH,FR,SA,SU"},
      {"weekdays except Wed", "MO,TU,TH,FR"},
      {"Mon-Sat but not Wed", "MO,TU,TH,FR,SA"},
      {"every tues and thurs", "TU,TH"},
      {"every day bar sun", "MO,TU,WE,TH,FR,SA"},
      {"all week bar weds", "MO,TU,TH,FR,SA,SU"},
      {"all wk except mon", "TU,WE,TH,FR,SA,SU"},
      {"every day apart from sat", "MO,TU,WE,TH,FR,SU"},
      {"wk days but fri", "MO,TU,WE,TH"},
      {"weekdays not thu", "MO,TU,WE,FR"},
  };
  for (const auto& r : rows) {
    const probe p(r.text);
    const auto m = p.first(mention_kind::days);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(days_of(m->days), r.days) << r.text;
    // The mention must reach the last token, so the exception words are taken into the set instead
    // of being left behind as separate dates.
    EXPECT_EQ(m->last, p.tokens.size()) << r.text;
  }
  // "sat+sun" without a plural, "every" or a third day is two one-off dates.
  EXPECT_EQ(probe("Jane sat+sun").count(mention_kind::date), 2);
  // "bar" away from a set of days is the everyday word.
  EXPECT_EQ(probe("bar sun 7-1").count(mention_kind::days), 0);
  // With no set before it, "bar" leaves "sun 7-1" as one one-off date.
  EXPECT_EQ(probe("bar sun 7-1").count(mention_kind::date), 1);
  // "every day" and "daily" alone stay frequencies.
  EXPECT_EQ(probe("every day").count(mention_kind::days), 0);
  EXPECT_EQ(probe("daily").count(mention_kind::days), 0);
}

// Series amounts accept any noun for the work, with "more", "another" or "x". "The end of the
// month" and "the rest of the month" resolve to the last day of the reference month, 2026-12-31.
TEST(recurrence_recogniser, reads_series_amounts_and_starts) {
  struct row {
    const char* text;
    rules::ending_kind kind;
    int amount;
    const char* until;
  };
  const row rows[] = {
      {"for 8 visits", rules::ending_kind::count, 8, ""},
      {"for a month", rules::ending_kind::months, 1, ""},
      {"for the next 4 weeks", rules::ending_kind::weeks, 4, ""},
      {"for another 6 visits", rules::ending_kind::count, 6, ""},
      {"for 3 wks", rules::ending_kind::weeks, 3, ""},
      // Any noun of the work counts the shifts, also with "more" or an "x".
      {"for 6 cleans", rules::ending_kind::count, 6, ""},
      {"for ten sessions", rules::ending_kind::count, 10, ""},
      {"for 12 lessons", rules::ending_kind::count, 12, ""},
      {"for 4 more shifts", rules::ending_kind::count, 4, ""},
      {"for another 3 classes", rules::ending_kind::count, 3, ""},
      {"for 5 patrols", rules::ending_kind::count, 5, ""},
      {"x8 visits", rules::ending_kind::count, 8, ""},
      {"until 15 May", rules::ending_kind::until, 0, "2027-05-15"},
      {"through 30 June", rules::ending_kind::until, 0, "2027-06-30"},
      {"thru June 30", rules::ending_kind::until, 0, "2027-06-30"},
      // A plural weekday counts; the month's end is this month's last day.
      {"for the next 8 sundays", rules::ending_kind::count, 8, ""},
      {"for 6 saturdays", rules::ending_kind::count, 6, ""},
      {"10 sessions in all", rules::ending_kind::count, 10, ""},
      {"until the end of the month", rules::ending_kind::until, 0, "2026-12-31"},
      {"till end of month", rules::ending_kind::until, 0, "2026-12-31"},
      {"for the rest of the month", rules::ending_kind::until, 0, "2026-12-31"},
      {"for the rest of this month", rules::ending_kind::until, 0, "2026-12-31"},
      // Nights and days count the shifts; a weekend holds the set's days once.
      {"for 6 nights", rules::ending_kind::count, 6, ""},
      {"for 10 days", rules::ending_kind::count, 10, ""},
      {"for 4 weekends", rules::ending_kind::weeks, 4, ""},
  };
  for (const auto& r : rows) {
    const auto m = probe(r.text).first(mention_kind::ending);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(m->ending, r.kind) << r.text;
    if (r.kind == rules::ending_kind::until) {
      EXPECT_EQ(format_iso_date(m->date), r.until) << r.text;
    } else {
      EXPECT_EQ(m->amount, r.amount) << r.text;
    }
  }
  struct start_row {
    const char* text;
    const char* date;
  };
  // "Monday" is the next Monday, 2026-12-21, and "Monday week" adds seven days to give the 28th.
  // "from next week" lands on that same Monday, and "2moro" is the day after the reference day.
  const start_row starts[] = {
      {"starting Monday week", "2026-12-28"},
      {"starting Monday", "2026-12-21"},
      {"from next week", "2026-12-21"},
      {"starting 2moro", "2026-12-17"},
  };
  for (const auto& r : starts) {
    const auto m = probe(r.text).first(mention_kind::start_date);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(format_iso_date(m->date), r.date) << r.text;
  }
  // Counts of people, of other things, or without a unit are no amounts.
  for (const char* text : {"for 3 cleaners", "for 4 lifeguards", "for 6 rooms", "x2",
                           "x 8 visits", "8 visits", "need 2 more staff", "6 nights",
                           "2 days"}) {
    // Each of these must give no ending: the unit is people or other things, "x" is followed by a
    // space, or the amount has no "for" and no repeating set before it.
    EXPECT_EQ(probe(text).count(mention_kind::ending), 0) << text;
  }
  // "x10" and "5 in total" count a series only after something that repeats;
  // elsewhere they may count people.
  struct bare_row {
    const char* text;
    int amount;  // 0: no ending
  };
  // An amount of 0 also means no ending was found, because the loop reads a missing mention as 0.
  // "sat 9-12 x2" follows a single date, so its x2 is not taken as a series count.
  const bare_row bare[] = {
      {"every sat 9-12 x10", 10},
      {"weekdays 7-3 x6", 6},
      {"tuesdays 8-12, 5 in total", 0},
      {"every sat 9-12 5 in total", 5},
      {"sat 9-12 x2", 0},
      {"tomorrow 9-5 3 in total", 0},
      {"every sat 9-12 x10 visits", 10},
  };
  for (const auto& r : bare) {
    const auto m = probe(r.text).first(mention_kind::ending);
    EXPECT_EQ(m ? m->amount : 0, r.amount) << r.text;
  }
  // "for the next 8 sundays" also names the day, unless the clause did.
  EXPECT_EQ(probe("for the next 8 sundays 2-4").count(mention_kind::days), 1);
  // When "every sun" has already named the set, the trailing "for the next 8 sundays" adds no
  // second days mention.
  EXPECT_EQ(probe("every sun 2-4 for the next 8 sundays").count(mention_kind::days), 1);
  // A weekday range after "from" is the set, not a start.
  EXPECT_EQ(probe("from Tuesday to Saturday").count(mention_kind::start_date), 0);
}

// Rules are written in the order FREQ, INTERVAL, BYDAY, then COUNT or UNTIL, and rows with
// interval 1 leave INTERVAL out. A count in weeks is multiplied by the days in each week: six
// weeks of MO to FR (0x1F) gives COUNT=30. Five weeks of every other Saturday fall in weeks 0, 2
// and 4, which gives COUNT=3. A month ending on a weekly rule becomes an UNTIL: three months after
// 16 December is 16 March, and the expected UNTIL is the 15th at 23:59:59 UTC.
TEST(rrule_writer, writes_the_canonical_order) {
  using rules::clause;
  using rules::ending_kind;
  using rules::frequency;
  const civil_date today = testing_probe::wednesday;
  const civil_date june30{std::chrono::year{2027}, std::chrono::month{6}, std::chrono::day{30}};
  struct row {
    clause c;
    const char* rule;
  };
  // Builds a clause with only the days, frequency, interval and ending set; every other field
  // keeps its default.
  const auto with = [](std::uint8_t days, std::optional<frequency> freq, int interval,
                       std::optional<rules::series_ending> end) {
    clause c;
    c.days = days;
    c.freq = freq;
    c.interval = interval;
    c.ending = end;
    return c;
  };
  // A daily frequency that also has days becomes weekly on those days, while a monthly frequency
  // drops its days and writes no BYDAY.
  const row rows[] = {
      {with(0x1F, {}, 1, {}), "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"},
      {with(0x20, {}, 2, {}), "FREQ=WEEKLY;INTERVAL=2;BYDAY=SA"},
      {with(0, frequency::daily, 1, {}), "FREQ=DAILY"},
      {with(0x03, frequency::daily, 1, {}), "FREQ=WEEKLY;BYDAY=MO,TU"},
      {with(0x01, frequency::monthly, 1, {}), "FREQ=MONTHLY"},
      {with(0x1F, {}, 1, rules::series_ending{ending_kind::weeks, 6, {}}),
       "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=30"},
      {with(0x20, {}, 2, rules::series_ending{ending_kind::weeks, 5, {}}),
       "FREQ=WEEKLY;INTERVAL=2;BYDAY=SA;COUNT=3"},
      {with(0, frequency::daily, 1, rules::series_ending{ending_kind::weeks, 2, {}}),
       "FREQ=DAILY;COUNT=14"},
      {with(0x10, {}, 1, rules::series_ending{ending_kind::count, 10, {}}),
       "FREQ=WEEKLY;BYDAY=FR;COUNT=10"},
      {with(0x10, {}, 1, rules::series_ending{ending_kind::until, 0, june30}),
       "FREQ=WEEKLY;BYDAY=FR;UNTIL=20270630T235959Z"},
      {with(0, frequency::monthly, 1, rules::series_ending{ending_kind::months, 6, {}}),
       "FREQ=MONTHLY;COUNT=6"},
      {with(0x10, {}, 1, rules::series_ending{ending_kind::months, 3, {}}),
       "FREQ=WEEKLY;BYDAY=FR;UNTIL=20270315T235959Z"},
  };
  for (const auto& r : rows) EXPECT_EQ(rules::recurrence_rule(r.c, today), r.rule);

  clause one_day_for_weeks;  // "Thursday 9-5 for 4 weeks"
  one_day_for_weeks.date = civil_date{std::chrono::year{2026}, std::chrono::month{12},
                                      std::chrono::day{17}};
  one_day_for_weeks.ending = rules::series_ending{ending_kind::weeks, 4, {}};
  // A clause with a single date and an ending in weeks becomes a weekly rule on that date's
  // weekday. 17 December 2026 is a Thursday, so BYDAY=TH, and four weeks of one day gives COUNT=4.
  EXPECT_EQ(rules::recurrence_rule(one_day_for_weeks, today), "FREQ=WEEKLY;BYDAY=TH;COUNT=4");
}

// A clause with a day set gives a rule and drops its date, even when a date is set. A clause with
// only a date gives that date in ISO form and no rule.
TEST(draft_writer, recurring_drafts_have_no_date_and_one_offs_no_rule) {
  rules::name_index names;
  rules::clause recurring;
  recurring.days = 0x01;
  recurring.date = testing_probe::wednesday;
  const auto a = rules::write_draft(recurring, names, testing_probe::wednesday, "");
  EXPECT_TRUE(a.rrule);
  EXPECT_FALSE(a.date);
  rules::clause once;
  once.date = testing_probe::wednesday;
  const auto b = rules::write_draft(once, names, testing_probe::wednesday, "");
  EXPECT_EQ(b.date, "2026-12-16");
  EXPECT_FALSE(b.rrule);
}

// A bare hour range after a handover continues from where the previous clause ended. In "Anna sat
// 7-3, Ben 3-11, Chloe 11-7", Anna's shift reads 07:00 to 15:00, Ben's runs 15:00 to 23:00, and
// Chloe's runs overnight from 23:00 to 07:00. The guess is not made when the next start differs
// from the previous end, or when it has its own day, an am or pm, or a day part.
TEST(clauses, a_guessed_half_of_the_day_continues_from_the_clause_before) {
  const std::string context =
      R"({"staff":["Anna Berg","Ben Okafor","Chloe Dubois","Dev Rao"],"services":["Bar"]})";
  struct row {
    const char* text;
    const char* last_start;  // of the last clause, as the draft writes it
    const char* last_end;
  };
  const row rows[] = {
      {"Anna and Ben sat 12-6, Chloe 6-11", "18:00", "23:00"},
      {"Anna sat 7-3, Ben 3-11, Chloe 11-7", "23:00", "07:00"},
      {"Anna sat 2-10, Ben 10-8", "22:00", "08:00"},
      {"Anna sat 10pm-6am, Ben 6-2", "06:00", "14:00"},
      {"Anna sat 9p-5a, Ben 5-9", "05:00", "09:00"},
      // Not a handover: another start, its own day, or a marked time.
      {"Anna sat 12-6, Ben 7-11", "07:00", "11:00"},
      {"Anna mon 2-10, Ben tue 10-6", "10:00", "18:00"},
      {"Anna sat 12-6, Ben 6am-11am", "06:00", "11:00"},
      {"Anna sat 12-6, Ben mornings 6-11", "06:00", "11:00"},
  };
  for (const auto& r : rows) {
    const probe p(r.text, context);
    // Only the last clause is checked, because its half of the day depends on every clause before
    // it in the chain.
    const auto clauses = rules::group_into_clauses(p.scanned.mentions, p.tokens, p.request);
    ASSERT_FALSE(clauses.empty()) << r.text;
    const auto& last = clauses.back();
    ASSERT_TRUE(last.start_minutes && last.end_minutes) << r.text;
    EXPECT_EQ(rules::format_clock(*last.start_minutes), r.last_start) << r.text;
    EXPECT_EQ(rules::format_clock(*last.end_minutes), r.last_end) << r.text;
  }
}

// A new clause starts when a field the clause already has appears again, such as a second person,
// date or time range. "Jane and Sam Monday 9-5" gives one clause per person, while "Jane from 9am
// Monday until 5pm" stays one clause because no field repeats.
TEST(clauses, split_on_repeated_fields_and_share_the_rest) {
  const std::string context = R"({"staff":["Jane Smith","Sam Lee"],"locations":["Downtown"]})";
  struct row {
    const char* text;
    std::size_t clauses;
  };
  const row rows[] = {
      {"Jane, Monday, 9-5, at Downtown", 1},
      {"Jane Monday 9-5 and Sam Tuesday 10-2", 2},
      {"Jane Monday 9-5 Sam Tuesday 10-2", 2},
      {"Jane and Sam Monday 9-5", 2},
      {"Jane from 9am Monday until 5pm", 1},
      {"Jane Monday 9-5 and 6-10", 2},
      {"Jane tomorrow and every Friday 9-5", 2},
  };
  for (const auto& r : rows) {
    const probe p(r.text, context);
    const auto clauses = rules::group_into_clauses(p.scanned.mentions, p.tokens, p.request);
    EXPECT_EQ(clauses.size(), r.clauses) << r.text;
  }

  const probe p("Jane Monday and Sam Tuesday 9-5 at Downtown for 3 weeks", context);
  auto clauses = rules::group_into_clauses(p.scanned.mentions, p.tokens, p.request);
  // Sharing fills gaps in each clause from the others, so Jane's clause picks up the 9:00 start,
  // Downtown and the three-week ending that appear only after Sam is named.
  rules::share_between_clauses(clauses);
  ASSERT_EQ(clauses.size(), 2u);
  // Staff and location are indexes into the context lists: index 0 is Jane Smith and Downtown, and
  // index 1 is Sam Lee.
  EXPECT_EQ(clauses[0].staff, 0);
  EXPECT_EQ(clauses[0].location, 0);
  EXPECT_EQ(clauses[0].start_minutes, 9 * 60);
  // Monday resolves to 21 December, the first Monday after Wednesday the 16th.
  EXPECT_EQ(clauses[0].date, civil_date(std::chrono::year{2026}, std::chrono::month{12},
                                        std::chrono::day{21}));
  EXPECT_TRUE(clauses[0].ending);
  EXPECT_EQ(clauses[1].staff, 1);

  // A clause that names its own part of the day keeps no hours from another.
  struct own_row {
    const char* text;
    bool shares_hours;
  };
  const own_row own_rows[] = {
      {"Jane at Downtown sat 9-5, Sam closing", false},
      {"Jane at Downtown sat 9-5, Sam nights", false},
      {"Jane at Downtown sat 9-5, Sam sun", true},
      {"Jane at Downtown sat 9-5, Sam sun, take the late bus", true},
  };
  for (const auto& r : own_rows) {
    const probe o(r.text, context);
    auto own = rules::group_into_clauses(o.scanned.mentions, o.tokens, o.request);
    // note_own_day_parts must run before sharing, and it reads the leftover words, so "closing" or
    // "nights" marks Sam's clause as having its own hours and it takes none from Jane's. A bare
    // weekday still takes 9-5, and the location is shared in every row.
    rules::note_own_day_parts(own, o.tokens, o.scanned.leftover);
    rules::share_between_clauses(own);
    ASSERT_EQ(own.size(), 2u) << r.text;
    EXPECT_EQ(own[1].location, 0) << r.text;
    EXPECT_EQ(own[1].has_time(), r.shares_hours) << r.text;
  }

  // An unlisted person is named, so nobody is inherited for them.
  const probe q("Jane Monday 9-5 and Bob Tuesday", context);
  auto unlisted = rules::group_into_clauses(q.scanned.mentions, q.tokens, q.request);
  rules::share_between_clauses(unlisted);
  ASSERT_EQ(unlisted.size(), 2u);
  // Bob is not in the staff list, so the second clause holds ambiguous_entry instead of taking
  // Jane from the first.
  EXPECT_EQ(unlisted[1].staff, rules::ambiguous_entry);
}

}  // namespace
}  // namespace ai_shift_parser
