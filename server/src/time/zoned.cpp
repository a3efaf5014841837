/*
 * Converts between instants and wall-clock times in a named zone through the date/tz library, and
 * reads and writes times of day as minutes since midnight. The two zone functions look the zone up
 * on every call and share no state; the text helpers do no zone work.
 */
#include "time/zoned.hpp"

#include <date/tz.h>

#include <cstdio>

namespace tandor {

EpochMs wall_to_instant(const std::string& zone, date::local_days day, int minute_of_day) {
  using namespace std::chrono;
  const auto* tz = date::locate_zone(zone);
  const date::local_seconds local = day + minutes(minute_of_day);
  const auto info = tz->get_info(local);
  // Example: 01:30 on the London spring-forward day has no unique offset, so the first one, from
  // before the gap, is used. That offset is 0, giving 01:30Z, which reads as 02:30 BST.
  seconds offset = info.first.offset;  // unique, or the earlier of two, or before a gap
  const auto utc = local.time_since_epoch() - offset;
  return duration_cast<milliseconds>(utc).count();
}

WallTime instant_to_wall(const std::string& zone, EpochMs ms) {
  using namespace std::chrono;
  const auto* tz = date::locate_zone(zone);
  const date::sys_time<milliseconds> sys{milliseconds(ms)};
  const auto local = tz->to_local(sys);
  const auto day = date::floor<date::days>(local);
  const auto mins = duration_cast<minutes>(local - day).count();
  return {day, static_cast<int>(mins)};
}

int parse_time_of_day(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  if (text.size() == 8) {
    // A character after the seconds fills tail and makes sscanf return 4, so trailing text is
    // refused.
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3) return -1;
    if (text[2] != ':' || text[5] != ':') return -1;
  } else if (text.size() == 5) {
    if (std::sscanf(text.c_str(), "%2d:%2d%c", &h, &m, &tail) != 2 || text[2] != ':') return -1;
  } else {
    return -1;
  }
  for (char c : text) {
    if (c != ':' && (c < '0' || c > '9')) return -1;
  }
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return -1;
  return h * 60 + m;
}

std::string format_time_of_day(int minute_of_day) {
  char buf[32];
  // Hours wrap with % 24, so 1500 gives "01:00:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d:00", (minute_of_day / 60) % 24, minute_of_day % 60);
  return buf;
}

}  // namespace tandor
