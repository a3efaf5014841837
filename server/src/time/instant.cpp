/*
 * Converts epoch milliseconds to ISO-8601 UTC text and back, using the date library.
 */
#include "time/instant.hpp"

#include <date/date.h>

#include <sstream>

namespace tandor {

std::string format_instant(EpochMs ms) {
  using namespace std::chrono;
  const sys_time<milliseconds> tp{milliseconds{ms}};
  // %T prints seconds at tp's millisecond precision, which produces the ".fff" fraction.
  return date::format("%FT%TZ", tp);
}

std::optional<EpochMs> parse_instant(std::string_view text) {
  using namespace std::chrono;
  std::istringstream in{std::string(text)};
  date::sys_time<milliseconds> tp;
  std::string rest;
  in >> date::parse("%FT%T", tp);
  if (in.fail()) return std::nullopt;
  in >> rest;
  // Whatever follows the time, after whitespace is skipped, must be exactly "Z" or "+00:00". An
  // empty remainder or any other offset is refused.
  if (rest != "Z" && rest != "+00:00") return std::nullopt;
  return tp.time_since_epoch().count();
}

}  // namespace tandor
