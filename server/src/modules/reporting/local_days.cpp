/*
 * Maps instants to calendar day numbers in one zone and back to each day's first instant, plus
 * day-number helpers for dates, weekdays and month starts. day_of keeps the zone's current offset
 * period and looks up the tz database only when an instant falls outside it. start_of does not
 * touch that cache.
 */
#include "modules/reporting/local_days.hpp"

#include <chrono>

namespace tandor::reporting {

namespace {

constexpr EpochMs kDayMs = 86'400'000;

// Rounds toward negative infinity, so instants before 1970 land on the right day: floor_div(-1,
// 1000) is -1, where plain division gives 0.
EpochMs floor_div(EpochMs a, EpochMs b) {
  const EpochMs q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

EpochMs to_ms(date::sys_seconds t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

const date::time_zone* zone_or_utc(const std::string& zone) {
  if (!zone.empty()) {
    try {
      return date::locate_zone(zone);
    } catch (const std::exception&) {
    }
  }
  return date::locate_zone("UTC");
}

LocalDays::LocalDays(const std::string& zone) : zone_(zone_or_utc(zone)) {}

DayNumber LocalDays::day_of(EpochMs ms) {
  // The cache starts as the empty period [0, 0), so the first call always looks the offset up.
  if (ms < begin_ || ms >= end_) {
    const auto at = date::sys_seconds{std::chrono::seconds{floor_div(ms, 1000)}};
    const auto info = zone_->get_info(at);
    begin_ = to_ms(info.begin);
    end_ = to_ms(info.end);
    // The table's far ends read as min/max; keep the cache finite.
    if (end_ < begin_) end_ = begin_;
    offset_ = info.offset.count() * 1000;
  }
  // For example, at UTC+10 the offset is 36,000,000 ms; 14:00 UTC on day 0 (50,400,000 ms) becomes
  // 86,400,000, which is day 1.
  return static_cast<DayNumber>(floor_div(ms + offset_, kDayMs));
}

EpochMs LocalDays::start_of(DayNumber day) const {
  const date::local_seconds midnight{date::local_days{date::days{day}}};
  const auto info = zone_->get_info(midnight);
  date::sys_seconds at;
  switch (info.result) {
    case date::local_info::unique:
      // Local midnight minus the offset in force gives its UTC instant.
      at = date::sys_seconds{midnight.time_since_epoch() - info.first.offset};
      break;
    case date::local_info::ambiguous:  // the first midnight
      at = date::sys_seconds{midnight.time_since_epoch() - info.first.offset};
      break;
    default:  // midnight skipped: the day starts where the gap ends
      at = info.second.begin;
      break;
  }
  return to_ms(at);
}

void write_date(DayNumber day, char out[10]) {
  const date::year_month_day ymd{date::sys_days{date::days{day}}};
  const int y = static_cast<int>(ymd.year());
  const unsigned m = static_cast<unsigned>(ymd.month());
  const unsigned d = static_cast<unsigned>(ymd.day());
  out[0] = static_cast<char>('0' + (y / 1000) % 10);
  out[1] = static_cast<char>('0' + (y / 100) % 10);
  out[2] = static_cast<char>('0' + (y / 10) % 10);
  out[3] = static_cast<char>('0' + y % 10);
  out[4] = '-';
  out[5] = static_cast<char>('0' + m / 10);
  out[6] = static_cast<char>('0' + m % 10);
  out[7] = '-';
  out[8] = static_cast<char>('0' + d / 10);
  out[9] = static_cast<char>('0' + d % 10);
}

std::string date_text(DayNumber day) {
  char buf[10];
  write_date(day, buf);
  return std::string(buf, 10);
}

int weekday_from_monday(DayNumber day) {
  // 1970-01-01 was a Thursday (3 from Monday).
  return static_cast<int>(((day % 7) + 7 + 3) % 7);
}

DayNumber month_start(DayNumber day) {
  const date::year_month_day ymd{date::sys_days{date::days{day}}};
  return date::sys_days{ymd.year() / ymd.month() / 1}.time_since_epoch().count();
}

DayNumber next_month_start(DayNumber day) {
  const date::year_month_day ymd{date::sys_days{date::days{day}}};
  // Adding a month to December rolls over to January of the next year.
  const auto next = date::year_month{ymd.year(), ymd.month()} + date::months{1};
  return date::sys_days{next / 1}.time_since_epoch().count();
}

}  // namespace tandor::reporting
