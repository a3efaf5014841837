/*
 * Calendar helpers built on std::chrono::year_month_day: strict ISO reading, zero-padded writing,
 * day and month arithmetic through sys_days, and searches for the next date with a given month and
 * day, day of month or weekday. Each search treats `from` itself as a candidate, so a date that
 * already matches comes back unchanged. local_today goes through localtime_r, so its answer
 * follows the process's time zone.
 */
#include "civil_date.hpp"

#include <ctime>

namespace ai_shift_parser {

using namespace std::chrono;

std::optional<civil_date> parse_iso_date(std::string_view text) {
  // Length and both dashes are checked first, so the digit loop can read positions 0-3, 5-6 and
  // 8-9 without further bounds checks; "2026-2-16" is refused here.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int values[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8};
  const int lengths[3] = {4, 2, 2};
  for (int part = 0; part < 3; ++part) {
    for (int k = 0; k < lengths[part]; ++k) {
      const char c = text[static_cast<std::size_t>(starts[part] + k)];
      if (c < '0' || c > '9') return std::nullopt;
      values[part] = values[part] * 10 + (c - '0');
    }
  }
  const civil_date date{year{values[0]}, month{static_cast<unsigned>(values[1])},
                        day{static_cast<unsigned>(values[2])}};
  // The digits alone let "2026-02-30" through; ok() refuses it, and also month 00 or day 00.
  if (!date.ok()) return std::nullopt;
  return date;
}

namespace {

void append_digits(std::string& out, int value, int width) {
  std::string digits(static_cast<std::size_t>(width), '0');
  // Digits are filled from the right and filling stops once value reaches zero, so the zeros
  // already there become the padding: value 7 at width 2 gives "07".
  for (int i = width - 1; i >= 0 && value > 0; --i) {
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out += digits;
}

std::string format_date(civil_date date, bool dashes) {
  std::string out;
  append_digits(out, static_cast<int>(date.year()), 4);
  if (dashes) out += '-';
  append_digits(out, static_cast<int>(static_cast<unsigned>(date.month())), 2);
  if (dashes) out += '-';
  append_digits(out, static_cast<int>(static_cast<unsigned>(date.day())), 2);
  return out;
}

}  // namespace

std::string format_iso_date(civil_date date) { return format_date(date, true); }
std::string format_compact_date(civil_date date) { return format_date(date, false); }

civil_date add_days(civil_date date, int days) {
  return civil_date{sys_days{date} + std::chrono::days{days}};
}

int weekday_index(civil_date date) {
  // iso_encoding counts Monday 1 through Sunday 7, so subtracting 1 gives the header's Monday = 0.
  return static_cast<int>(weekday{sys_days{date}}.iso_encoding()) - 1;
}

std::optional<civil_date> next_month_day(civil_date from, unsigned month_number, unsigned day_number) {
  if (month_number < 1 || month_number > 12 || day_number < 1 || day_number > 31) {
    return std::nullopt;
  }
  // 29 February recurs within 8 years; any other real date within 2.
  for (int offset = 0; offset <= 8; ++offset) {
    const civil_date candidate{from.year() + years{offset}, month{month_number}, day{day_number}};
    if (candidate.ok() && sys_days{candidate} >= sys_days{from}) return candidate;
  }
  return std::nullopt;
}

std::optional<civil_date> next_day_of_month(civil_date from, unsigned day_number) {
  if (day_number < 1 || day_number > 31) return std::nullopt;
  const year_month start{from.year(), from.month()};
  // The month of `from` plus the next two are enough, because no two months in a row both lack day
  // 29, 30 or 31. From 31 January 2027 asking for 29: January 29 is already past, 29 February 2027
  // fails ok(), and 29 March 2027 is returned.
  for (int offset = 0; offset <= 2; ++offset) {
    const year_month ym = start + months{offset};
    const civil_date candidate{ym.year(), ym.month(), day{day_number}};
    if (candidate.ok() && sys_days{candidate} >= sys_days{from}) return candidate;
  }
  return std::nullopt;
}

civil_date next_weekday(civil_date from, int target) {
  // Adding 7 before the modulo keeps the difference non-negative. From a Wednesday (2) to Monday
  // (0): (0 - 2 + 7) % 7 = 5 days ahead. The same weekday gives 0 and returns `from`.
  const int ahead = (target - weekday_index(from) + 7) % 7;
  return add_days(from, ahead);
}

civil_date add_months(civil_date date, int count) {
  const year_month ym = year_month{date.year(), date.month()} + months{count};
  // Clamping: 2026-01-31 plus one month lands in February 2026, whose last day is 28, so the
  // answer is 2026-02-28.
  const day last = year_month_day_last{ym.year(), month_day_last{ym.month()}}.day();
  return civil_date{ym.year(), ym.month(), date.day() > last ? last : date.day()};
}

civil_date local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return civil_date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                    day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace ai_shift_parser
