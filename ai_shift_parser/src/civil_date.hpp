// Calendar dates without a zone (the proleptic Gregorian calendar), as the
// answers carry them, and the device's local date for the plain entry points.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ai_shift_parser {

using civil_date = std::chrono::year_month_day;

// Reads "yyyy-MM-dd" exactly (ten characters, a real date).
std::optional<civil_date> parse_iso_date(std::string_view text);
std::string format_iso_date(civil_date date);       // "yyyy-MM-dd"
std::string format_compact_date(civil_date date);   // "yyyyMMdd", as RRULE UNTIL uses

civil_date add_days(civil_date date, int days);
// Monday = 0 … Sunday = 6.
int weekday_index(civil_date date);

// First date on or after `from` whose month and day are these; skips years
// without the day (29 February). month 1-12, day 1-31. Empty when none exists.
std::optional<civil_date> next_month_day(civil_date from, unsigned month, unsigned day);
// First date on or after `from` with this day of the month; skips months
// without it. Empty when day is not 1-31.
std::optional<civil_date> next_day_of_month(civil_date from, unsigned day);
// First date on or after `from` falling on weekday (Monday = 0).
civil_date next_weekday(civil_date from, int weekday);
// `months` calendar months after date, clamped to the month's last day.
civil_date add_months(civil_date date, int months);

// Today's date in the device's current time zone.
civil_date local_today();

}  // namespace ai_shift_parser
