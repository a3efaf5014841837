/*
 * Finds a calendar date at a token position by trying fixed-form readers in turn and taking the
 * first that matches. Each reader returns the date and the index of the first token after it, or
 * nothing. resolve checks the month and day ranges, then either validates a full date or, when
 * there is no year, asks next_month_day for the next occurrence from in.today. The order matters:
 * "the 5th of December" is taken by read_day_month before read_day_of_month could read "the 5th"
 * alone.
 */
#include "date_recogniser.hpp"

namespace ai_shift_parser::rules {

namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Number tokens with a non-negative minutes field do not count as plain numbers here.
bool plain_number(const token& t) { return t.kind == token_kind::number && t.minutes < 0; }

bool is_date_mark(const token& t) { return t.is_punct("/") || t.is_punct("-"); }

std::optional<civil_date> resolve(const scan_input& in, std::optional<int> y, int m, int d) {
  // The range checks come first, so a 13th month or day 0 fails before any calendar call. With a
  // year, date.ok() also rejects a day such as 31 April.
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  if (y) {
    const civil_date date{year{*y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return date;
  }
  return next_month_day(in.today, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

// An optional ", 2027" or " 2027" after a day and month; advances k.
std::optional<int> read_year(const std::vector<token>& tokens, std::size_t& k) {
  std::size_t j = k;
  // The comma is consumed only together with a year, so in "Dec 19, at 9" k stays on the comma.
  if (j < tokens.size() && tokens[j].is_punct(",")) ++j;
  if (j < tokens.size() && plain_number(tokens[j]) && !tokens[j].ordinal &&
      tokens[j].digits == 4 && tokens[j].value >= 1900 && tokens[j].value <= 2200) {
    k = j + 1;
    return tokens[j].value;
  }
  return std::nullopt;
}

// 2027-01-04 or 2027/01/04.
std::optional<read_date> read_iso(const scan_input& in, std::size_t j) {
  const auto& t = in.tokens;
  // Five tokens are needed, and the second mark must match the first, so "2027-01/04" is not a
  // date.
  if (j + 4 >= t.size()) return std::nullopt;
  if (!plain_number(t[j]) || t[j].digits != 4 || !is_date_mark(t[j + 1]) ||
      !plain_number(t[j + 2]) || t[j + 2].digits > 2 || t[j + 3].text != t[j + 1].text ||
      !plain_number(t[j + 4]) || t[j + 4].digits > 2) {
    return std::nullopt;
  }
  const auto date = resolve(in, t[j].value, t[j + 2].value, t[j + 4].value);
  if (!date) return std::nullopt;
  return read_date{*date, j + 5};
}

// 5/3, 5/3/27, 5/3/2027: day and month in the machine's order.
std::optional<read_date> read_numeric(const scan_input& in, std::size_t j) {
  const auto& t = in.tokens;
  if (j + 2 >= t.size()) return std::nullopt;
  if (!plain_number(t[j]) || t[j].digits > 2 || !t[j + 1].is_punct("/") ||
      !plain_number(t[j + 2]) || t[j + 2].digits > 2) {
    return std::nullopt;
  }
  std::size_t next = j + 3;
  std::optional<int> y;
  // A third part is taken only with 2 or 4 digits, so "5/3/27" gives year 2027; otherwise the date
  // ends after "5/3". With day_first, "5/3" is 5 March; otherwise it is 3 May.
  if (next + 1 < t.size() && t[next].is_punct("/") && plain_number(t[next + 1]) &&
      (t[next + 1].digits == 2 || t[next + 1].digits == 4)) {
    y = t[next + 1].digits == 2 ? 2000 + t[next + 1].value : t[next + 1].value;
    next += 2;
  }
  const bool day_first = in.numeric_dates == date_order::day_first;
  const int d = day_first ? t[j].value : t[j + 2].value;
  const int m = day_first ? t[j + 2].value : t[j].value;
  const auto date = resolve(in, y, m, d);
  if (!date) return std::nullopt;
  return read_date{*date, next};
}

// "19 December", "19th Dec", "the 19th of December 2027".
std::optional<read_date> read_day_month(const scan_input& in, std::size_t j) {
  const auto& t = in.tokens;
  std::size_t k = j;
  if (k < t.size() && t[k].is_word("the")) ++k;
  if (k >= t.size() || !plain_number(t[k]) || t[k].digits > 2) return std::nullopt;
  const int d = t[k].value;
  ++k;
  if (k < t.size() && t[k].is_word("of")) ++k;
  // info.month is negative for a word that is not a month name, and resolve rejects any value
  // outside 1 to 12.
  if (k >= t.size() || t[k].kind != token_kind::word || t[k].info.month < 0) return std::nullopt;
  const int m = t[k].info.month;
  ++k;
  if (k < t.size() && t[k].is_punct(".")) ++k;
  const auto y = read_year(t, k);
  const auto date = resolve(in, y, m, d);
  if (!date) return std::nullopt;
  return read_date{*date, k};
}

// "Dec 19", "December 19th", "Dec. 19, 2027", "December the 19th".
std::optional<read_date> read_month_day(const scan_input& in, std::size_t j) {
  const auto& t = in.tokens;
  std::size_t k = j;
  if (k >= t.size() || t[k].kind != token_kind::word || t[k].info.month < 0) return std::nullopt;
  const int m = t[k].info.month;
  ++k;
  if (k < t.size() && t[k].is_punct(".")) ++k;
  if (k < t.size() && t[k].is_word("the")) ++k;
  if (k >= t.size() || !plain_number(t[k]) || t[k].digits > 2) return std::nullopt;
  // "Dec 9-5" reads better as a time range than as the 9th.
  if (!t[k].ordinal && k + 1 < t.size() &&
      (t[k + 1].is_punct("-") || t[k + 1].is_word("am") || t[k + 1].is_word("pm") ||
       t[k + 1].is_punct(":"))) {
    return std::nullopt;
  }
  const int d = t[k].value;
  ++k;
  const auto y = read_year(t, k);
  const auto date = resolve(in, y, m, d);
  if (!date) return std::nullopt;
  return read_date{*date, k};
}

// "the 5th": the next 5th of a month.
std::optional<read_date> read_day_of_month(const scan_input& in, std::size_t j) {
  const auto& t = in.tokens;
  // An ordinal is required, so "the 5" is not a date. There is no date if next_day_of_month finds
  // none.
  if (j + 1 >= t.size() || !t[j].is_word("the") || !plain_number(t[j + 1]) ||
      !t[j + 1].ordinal) {
    return std::nullopt;
  }
  const auto date = next_day_of_month(in.today, static_cast<unsigned>(t[j + 1].value));
  if (!date) return std::nullopt;
  return read_date{*date, j + 2};
}

std::optional<read_date> read_relative(const scan_input& in, std::size_t j) {
  const auto& t = in.tokens;
  const token& w = t[j];
  if (w.kind != token_kind::word) return std::nullopt;
  if (w.text == "today" || w.text == "tonight") return read_date{in.today, j + 1};
  if (w.text == "tomorrow" || w.text == "tmrw" || w.text == "tmr" || w.text == "tomorow") {
    return read_date{add_days(in.today, 1), j + 1};
  }
  std::size_t k = j;
  // Accepts both "the day after tomorrow" and "day after tomorrow". The returned next points past
  // "tomorrow", which is j + 4 for the first form.
  if (w.text == "the" && k + 1 < t.size() && t[k + 1].is_word("day")) ++k;
  if (t[k].is_word("day") && k + 2 < t.size() && t[k + 1].is_word("after") &&
      (t[k + 2].is_word("tomorrow") || t[k + 2].is_word("tmrw"))) {
    return read_date{add_days(in.today, 2), k + 3};
  }
  // "Monday week": a week after the coming Monday.
  if (w.info.weekday >= 0 && !w.info.weekday_plural && j + 1 < t.size() &&
      t[j + 1].is_word("week") && !(j + 2 < t.size() && t[j + 2].is_word("days"))) {
    return read_date{add_days(next_weekday(in.today, w.info.weekday), 7), j + 2};
  }
  if ((w.text == "next" || w.text == "this" || w.text == "coming") && j + 1 < t.size() &&
      t[j + 1].kind == token_kind::word && t[j + 1].info.weekday >= 0 &&
      !t[j + 1].info.weekday_plural) {
    const int target = t[j + 1].info.weekday;
    if (w.text == "next") {
      // The target weekday in the Monday-based week after this one.
      const civil_date next_monday = add_days(in.today, 7 - weekday_index(in.today));
      return read_date{add_days(next_monday, target), j + 2};
    }
    return read_date{next_weekday(in.today, target), j + 2};
  }
  return std::nullopt;
}

}  // namespace

std::optional<read_date> read_date_expression(const scan_input& in, std::size_t j) {
  // read_relative reads t[j] without a check of its own, so the bound is checked once here.
  if (j >= in.tokens.size()) return std::nullopt;
  for (const auto reader : {read_iso, read_numeric, read_day_month, read_month_day,
                            read_day_of_month, read_relative}) {
    if (auto found = reader(in, j)) return found;
  }
  return std::nullopt;
}

std::optional<mention> recognise_date(const scan_input& in, std::size_t i) {
  std::size_t j = i;
  // Precondition: i must be a valid token index. The mention starts at i, so a leading "on" or
  // "for" is included in it, and last is the first token after the date.
  if (in.tokens[j].is_word("on") || in.tokens[j].is_word("for")) ++j;
  const auto found = read_date_expression(in, j);
  if (!found) return std::nullopt;
  mention m;
  m.kind = mention_kind::date;
  m.first = i;
  m.last = found->next;
  m.date = found->date;
  return m;
}

}  // namespace ai_shift_parser::rules
