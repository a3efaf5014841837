/*
 * Tests the text and date helpers the parser relies on: UTF-8 validation, case folding and
 * truncation on whole code points; choosing day-first or month-first numeric dates from a locale
 * name or from the environment; and ISO date parsing, formatting and next-occurrence arithmetic.
 * The date-order test changes LC_ALL and sets it to "C" before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "civil_date.hpp"
#include "date_order.hpp"
#include "utf8.hpp"

namespace ai_shift_parser {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Shorthand for building a civil_date from plain integers.
civil_date ymd(int y, unsigned m, unsigned d) { return civil_date{year{y}, month{m}, day{d}}; }

// Each invalid row breaks the standard's byte rules somewhere, including after valid text. The
// embedded NUL row is valid, so the check must go by the string's length and not stop at a zero
// byte.
TEST(utf8, validates_by_the_standard) {
  struct row {
    std::string text;
    bool valid;
  };
  const row rows[] = {
      {"", true},
      {"plain", true},
      {"Zoë Brontë – José Álvarez ✓ 😀", true},
      {"\xC3", false},
      {"\x80", false},
      {"\xC0\x80", false},
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},
      {"\xEF\xBF\xBF", true},
      {"\xF4\x8F\xBF\xBF", true},
      {"\xF4\x90\x80\x80", false},
      {"\xF8\x88\x80\x80\x80", false},
      {"ok\xFF", false},
      {std::string("nul\0inside", 10), true},
  };
  for (const auto& r : rows) EXPECT_EQ(is_valid_utf8(r.text), r.valid) << r.text;
}

// Folding lowers Latin, Polish, Greek and Cyrillic capitals so that names match regardless of
// case, and symbols and digits pass through unchanged. starts_upper judges the first code point,
// not the first byte.
TEST(utf8, folds_case_for_name_matching) {
  EXPECT_EQ(fold_case("ZOË BRONTË"), "zoë brontë");
  EXPECT_EQ(fold_case("JOSÉ ÁLVAREZ"), "josé álvarez");
  EXPECT_EQ(fold_case("ŁUKASZ ŻÓŁW"), "łukasz żółw");
  EXPECT_EQ(fold_case("ΑΘΗΝΑ Москва"), "αθηνα москва");
  EXPECT_EQ(fold_case("×÷ 9-5"), "×÷ 9-5");
  EXPECT_TRUE(starts_upper("Élodie"));
  EXPECT_FALSE(starts_upper("élodie"));
}

// The limit counts bytes, and the cut backs off to the last whole code point. ë takes two bytes,
// so a 2-byte limit on "aë" keeps only "a", and a 3-byte limit cannot hold any of a four-byte
// emoji.
TEST(utf8, cuts_only_between_code_points) {
  EXPECT_EQ(utf8_prefix("abc", 10), "abc");
  EXPECT_EQ(utf8_prefix("aë", 2), "a");
  EXPECT_EQ(utf8_prefix("aë", 3), "aë");
  EXPECT_EQ(utf8_prefix("😀", 3), "");
}

// The territory after the underscore decides: US gives month first, and the other territories here
// give day first whatever the language. Names with no territory (C, POSIX or an empty name) fall
// back to month first.
TEST(date_order, follows_the_locale_territory) {
  struct row {
    const char* locale;
    date_order order;
  };
  const row rows[] = {
      {"en_US.UTF-8", date_order::month_first}, {"en_GB.UTF-8", date_order::day_first},
      {"en_AU", date_order::day_first},         {"de_DE@euro", date_order::day_first},
      {"fr_CA.UTF-8", date_order::day_first},   {"es_US", date_order::month_first},
      {"C", date_order::month_first},           {"C.UTF-8", date_order::month_first},
      {"POSIX", date_order::month_first},       {"", date_order::month_first},
  };
  for (const auto& r : rows) EXPECT_EQ(date_order_for_locale(r.locale), r.order) << r.locale;
}

TEST(date_order, from_the_environment_is_read_when_first_asked_for) {
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  const numeric_date_order order = numeric_date_order::from_environment();
  // Changed after the order was made but before it was asked: the later
  // value counts, and once read it stays for that order.
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_EQ(order.get(), date_order::day_first);
  ::setenv("LC_ALL", "en_US.UTF-8", 1);
  EXPECT_EQ(order.get(), date_order::day_first);
  // An order made fresh at this point reads the restored en_US value.
  EXPECT_EQ(numeric_date_order::from_environment().get(), date_order::month_first);
  // A fixed order never looks at the environment.
  EXPECT_EQ(numeric_date_order{date_order::day_first}.get(), date_order::day_first);
  ::setenv("LC_ALL", "C", 1);
}

// Parsing needs exactly four, two and two digits joined by dashes and naming a real calendar day;
// unpadded, compact and trailing-space forms are rejected.
TEST(civil_date, reads_and_writes_iso_dates) {
  EXPECT_EQ(parse_iso_date("2026-12-14"), ymd(2026, 12, 14));
  for (const char* bad : {"2026-2-14", "2026-02-30", "20261214", "2026-12-14 ", "abcd-ef-gh"}) {
    EXPECT_FALSE(parse_iso_date(bad)) << bad;
  }
  EXPECT_EQ(format_iso_date(ymd(2027, 1, 5)), "2027-01-05");
  EXPECT_EQ(format_compact_date(ymd(2027, 1, 5)), "20270105");
}

// weekday_index counts Monday as 0, so Wednesday is 2, and the next_ helpers return the given day
// itself when it already matches. 15 December has passed, so it gives 2027; 29 February next falls
// in 2028; and 30 February never occurs, so it gives nothing. next_day_of_month skips months that
// are too short, and add_months clamps 31 January to 28 February.
TEST(civil_date, finds_next_occurrences) {
  const civil_date wed = ymd(2026, 12, 16);
  EXPECT_EQ(weekday_index(wed), 2);
  EXPECT_EQ(next_weekday(wed, 2), wed);
  EXPECT_EQ(next_weekday(wed, 0), ymd(2026, 12, 21));
  EXPECT_EQ(next_month_day(wed, 12, 16), wed);
  EXPECT_EQ(next_month_day(wed, 12, 15), ymd(2027, 12, 15));
  EXPECT_EQ(next_month_day(wed, 2, 29), ymd(2028, 2, 29));
  EXPECT_FALSE(next_month_day(wed, 2, 30));
  EXPECT_EQ(next_day_of_month(ymd(2027, 1, 31), 31), ymd(2027, 1, 31));
  EXPECT_EQ(next_day_of_month(ymd(2027, 2, 1), 31), ymd(2027, 3, 31));
  EXPECT_EQ(next_day_of_month(ymd(2027, 2, 1), 30), ymd(2027, 3, 30));
  EXPECT_EQ(add_months(ymd(2027, 1, 31), 1), ymd(2027, 2, 28));
  EXPECT_EQ(add_days(ymd(2026, 12, 31), 1), ymd(2027, 1, 1));
}

}  // namespace
}  // namespace ai_shift_parser
