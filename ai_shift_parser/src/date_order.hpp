// How a numeric date such as 5/3 is read follows the machine's locale, the way
// its users write dates: month-first territories (en_US) read it as May 3,
// every other territory (en_GB) as 5 March. A locale without a territory
// (C, POSIX, unset) reads month first.
#pragma once

#include <string_view>

namespace ai_shift_parser {

enum class date_order { month_first, day_first };

// From a POSIX locale name such as "en_GB.UTF-8" or "en_US@euro".
date_order date_order_for_locale(std::string_view locale_name);
// From the environment, in POSIX precedence: LC_ALL, then LC_TIME, then LANG.
date_order date_order_from_environment();

}  // namespace ai_shift_parser
