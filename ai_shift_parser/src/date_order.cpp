/*
 * Maps a POSIX locale name to a numeric date order using its territory code, and picks which
 * locale name applies by reading the environment variables in precedence order.
 */
#include "date_order.hpp"

#include <array>
#include <cstdlib>

namespace ai_shift_parser {

namespace {

// Territories whose everyday numeric dates put the month first.
constexpr std::array<std::string_view, 12> month_first_territories{
    "US", "PH", "FM", "MH", "PW", "GU", "AS", "MP", "PR", "UM", "VI", "BZ"};

}  // namespace

date_order date_order_for_locale(std::string_view locale_name) {
  const auto underscore = locale_name.find('_');
  if (underscore == std::string_view::npos) return date_order::month_first;
  std::string_view territory = locale_name.substr(underscore + 1);
  // This drops a codeset or modifier, so "en_GB.UTF-8" gives "GB" and "en_US@euro" gives "US". The
  // comparison that follows is exact and case-sensitive.
  territory = territory.substr(0, territory.find_first_of(".@"));
  if (territory.empty()) return date_order::month_first;
  for (const auto month_first : month_first_territories) {
    if (territory == month_first) return date_order::month_first;
  }
  return date_order::day_first;
}

date_order date_order_from_environment() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable is skipped like an unset one, so LC_ALL="" falls through to LC_TIME.
    if (value != nullptr && *value != '\0') return date_order_for_locale(value);
  }
  return date_order::month_first;
}

}  // namespace ai_shift_parser
