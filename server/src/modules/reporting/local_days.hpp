// Calendar days of instants in one IANA zone, for reading many instants that
// lie close together (a year of shifts): the zone's offset period is kept
// between calls, so most instants cost an addition and a division instead of
// a tz database search. Not thread-safe: one per request.
#pragma once

#include <date/tz.h>

#include <string>

#include "time/clock.hpp"

namespace tandor::reporting {

// Days since 1970-01-01 of a calendar date (date::local_days' count).
using DayNumber = int;

class LocalDays {
 public:
  // An unknown or empty zone name reads as UTC.
  explicit LocalDays(const std::string& zone);

  // The calendar day of `ms` on the zone's clocks.
  DayNumber day_of(EpochMs ms);
  // The first instant of `day` in the zone (its local midnight; after a
  // daylight-saving gap at midnight, the first instant that exists).
  EpochMs start_of(DayNumber day) const;

 private:
  const date::time_zone* zone_ = nullptr;
  EpochMs begin_ = 0, end_ = 0;  // the cached offset period [begin, end)
  EpochMs offset_ = 0;           // ms east of UTC within it
};

// The zone named, or UTC when the name is empty or unknown.
const date::time_zone* zone_or_utc(const std::string& zone);

// "yyyy-MM-dd" of a day number, written into `out` (10 characters).
void write_date(DayNumber day, char out[10]);
std::string date_text(DayNumber day);
// Monday = 0 … Sunday = 6.
int weekday_from_monday(DayNumber day);
// The first day of the month holding `day`.
DayNumber month_start(DayNumber day);
// The first day of the month after the one holding `day`.
DayNumber next_month_start(DayNumber day);

}  // namespace tandor::reporting
