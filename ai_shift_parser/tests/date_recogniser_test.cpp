/*
 * Checks the date recogniser through the probe helper. The helper tokenizes a request, builds a
 * name index from a context and runs the full scanner; each test then takes the first date mention
 * and formats it as YYYY-MM-DD. Rows cover relative words, weekdays, month names, numeric forms
 * and misspellings, all resolved against the probe's default day. One test switches the probe to
 * day-first order, and another expects no date mention at all.
 */
#include <gtest/gtest.h>

#include "engine_probe.hpp"

namespace ai_shift_parser {
namespace {

using rules::mention_kind;
using testing_probe::probe;

// Today is Wednesday 2026-12-16 throughout.
TEST(date_recogniser, resolves_dates_against_today) {
  struct row {
    const char* text;
    const char* date;
  };
  // A bare weekday is the next one on or after today, so "on Wednesday" is today. "next" picks
  // that day in the following Monday-based week: Monday 21, Friday 25, Sunday 27. A date without a
  // year that has already passed moves to the next year: "Dec 1" gives 2027 and "the 5th" gives
  // January. "Feb 29" skips 2027, which has no such day, and lands in 2028. "5/3" reads month
  // first by default.
  const row rows[] = {
      {"today", "2026-12-16"},
      {"tonight", "2026-12-16"},
      {"tomorrow", "2026-12-17"},
      {"Tomorrow", "2026-12-17"},
      {"tmrw", "2026-12-17"},
      {"the day after tomorrow", "2026-12-18"},
      {"day after tomorrow", "2026-12-18"},
      {"Friday", "2026-12-18"},
      {"on Wednesday", "2026-12-16"},
      {"Tuesday", "2026-12-22"},
      {"this Friday", "2026-12-18"},
      {"this Tuesday", "2026-12-22"},
      {"next Monday", "2026-12-21"},
      {"next Friday", "2026-12-25"},
      {"next Wednesday", "2026-12-23"},
      {"next Sunday", "2026-12-27"},
      {"on the 5th", "2027-01-05"},
      {"the 16th", "2026-12-16"},
      {"the 31st", "2026-12-31"},
      {"Dec 19", "2026-12-19"},
      {"Dec. 19", "2026-12-19"},
      {"December 19th", "2026-12-19"},
      {"19 December", "2026-12-19"},
      {"19th of December", "2026-12-19"},
      {"the 19th of Dec", "2026-12-19"},
      {"Dec 1", "2027-12-01"},
      {"Dec 16", "2026-12-16"},
      {"Jan 4th", "2027-01-04"},
      {"Feb 29", "2028-02-29"},
      {"3 March 2027", "2027-03-03"},
      {"March 3, 2025", "2025-03-03"},
      {"2027-01-08", "2027-01-08"},
      {"2027/01/08", "2027-01-08"},
      {"5/3", "2027-05-03"},
      {"12/25", "2026-12-25"},
      {"1/8/27", "2027-01-08"},
      {"1/8/2027", "2027-01-08"},
  };
  // first() returns the earliest date mention, and ASSERT_TRUE skips the format check when there
  // is none.
  for (const auto& r : rows) {
    const probe p(r.text);
    const auto m = p.first(mention_kind::date);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(format_iso_date(m->date), r.date) << r.text;
  }
}

TEST(date_recogniser, reads_numeric_dates_in_the_machine_order) {
  struct row {
    const char* text;
    date_order order;
    const char* date;
  };
  // Day-first order turns "5/3" into 5 March, which has passed, so 2027. "25/12" is only a valid
  // date read day-first. The two-digit year "27" becomes 2027 in either order.
  const row rows[] = {
      {"5/3", date_order::month_first, "2027-05-03"},
      {"5/3", date_order::day_first, "2027-03-05"},
      {"25/12", date_order::day_first, "2026-12-25"},
      {"1/8/27", date_order::day_first, "2027-08-01"},
  };
  for (const auto& r : rows) {
    // The empty context and the default day are passed explicitly, so the date order is the only
    // thing that differs between rows.
    const probe p(r.text, "{}", testing_probe::wednesday, r.order);
    const auto m = p.first(mention_kind::date);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(format_iso_date(m->date), r.date) << r.text;
  }
}

TEST(date_recogniser, rejects_impossible_dates) {
  // Each text must yield no date mention: days a month lacks, 2027's missing 29 February, "13/13"
  // (invalid in both orders), "the 32nd", day zero, a month alone and a week-long span.
  const char* rows[] = {"Feb 30", "31 April", "2027-13-01", "2027-02-29", "13/13", "the 32nd",
                        "Dec 0", "May", "next week"};
  for (const char* text : rows) EXPECT_EQ(probe(text).count(mention_kind::date), 0) << text;
}

TEST(date_recogniser, reads_shorthand_and_misspellings) {
  struct row {
    const char* text;
    const char* date;
  };
  // "Monday week" is seven days after the coming Monday: 21 + 7 = 28. "Wednesday week" counts from
  // today, the 16th, giving the 23rd.
  const row rows[] = {
      {"2moro", "2026-12-17"},     {"2Moro", "2026-12-17"},   {"tmoro", "2026-12-17"},
      {"tomorow", "2026-12-17"},   {"tommorrow", "2026-12-17"}, {"2day", "2026-12-16"},
      {"2nite", "2026-12-16"},     {"tues", "2026-12-22"},    {"thurs", "2026-12-17"},
      {"Thrusday", "2026-12-17"},  {"wendsday", "2026-12-16"}, {"firday", "2026-12-18"},
      {"Monday week", "2026-12-28"}, {"Wednesday week", "2026-12-23"},
      {"day after 2moro", "2026-12-18"},
  };
  for (const auto& r : rows) {
    const probe p(r.text);
    const auto m = p.first(mention_kind::date);
    ASSERT_TRUE(m) << r.text;
    EXPECT_EQ(format_iso_date(m->date), r.date) << r.text;
  }
  // Digits before letters stay a number unless the vocabulary knows the word.
  EXPECT_EQ(probe("2morning").count(mention_kind::date), 0);
  // "9am" shows that digits followed by letters still give a time mention.
  EXPECT_TRUE(probe("9am").first(mention_kind::time));
}

}  // namespace
}  // namespace ai_shift_parser
