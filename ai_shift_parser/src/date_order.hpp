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

// The order a request's numeric dates are read in, settled the first time it
// is asked for. The entry points pass the machine's order this way, so only a
// request that holds a numeric date reads the environment; a fixed order
// converts implicitly. Not for sharing between threads: each call has its own.
class numeric_date_order {
 public:
  numeric_date_order(date_order fixed = date_order::month_first) : order_(fixed) {}

  static numeric_date_order from_environment() {
    numeric_date_order order;
    order.unread_ = true;
    return order;
  }

  date_order get() const {
    if (unread_) {
      order_ = date_order_from_environment();
      unread_ = false;
    }
    return order_;
  }

  friend bool operator==(const numeric_date_order& a, date_order b) { return a.get() == b; }

 private:
  mutable date_order order_;
  mutable bool unread_ = false;
};

}  // namespace ai_shift_parser
