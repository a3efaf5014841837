// Wall-clock time in an IANA zone, over date/tz and the system's tzdata.
#pragma once

#include <date/date.h>

#include <string>

#include "time/clock.hpp"

namespace tandor {

// A calendar day and a time of day in some zone.
struct WallTime {
  date::local_days day;
  int minute_of_day = 0;  // 0..1439
};

// The instant of a wall-clock time in `zone`. A time skipped by a
// daylight-saving change (02:30 on a spring-forward day) is read with the
// offset in force before the change, so it lands just after the gap (03:30);
// a repeated time (autumn) takes its first occurrence. Throws
// std::runtime_error for an unknown zone.
EpochMs wall_to_instant(const std::string& zone, date::local_days day, int minute_of_day);

// The wall-clock day and minute of an instant in `zone` (seconds dropped).
WallTime instant_to_wall(const std::string& zone, EpochMs ms);

// "HH:MM:SS" or "HH:MM" -> minutes of the day; -1 when malformed or out of range.
int parse_time_of_day(const std::string& text);
// 540 -> "09:00:00"
std::string format_time_of_day(int minute_of_day);

}  // namespace tandor
