/*
 * Validates "yyyy-MM-dd" text in this order: fixed length and dash positions, then digit-only
 * fields, then the year and month ranges, and finally the day against that month's length.
 */
#include "rates/calendar_date.hpp"

namespace tandor::rates {

namespace {

bool digits(std::string_view s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Called only after digits() has passed, so each character is 0–9. Four digits at most, so n stays
// small.
int number(std::string_view s) {
  int n = 0;
  for (const char c : s) n = n * 10 + (c - '0');
  return n;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool is_calendar_date(std::string_view t) {
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  const auto y = t.substr(0, 4), m = t.substr(5, 2), d = t.substr(8, 2);
  if (!digits(y) || !digits(m) || !digits(d)) return false;
  const int year = number(y), month = number(m), day = number(d);
  if (year < 1000 || month < 1 || month > 12) return false;
  return day >= 1 && day <= days_in_month(year, month);
}

}  // namespace tandor::rates
