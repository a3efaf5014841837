/*
 * Converts between dollar doubles and whole cents. cents_from_dollars rounds on the decimal text
 * that std::to_chars prints, not on the binary value. It reads the whole digits and the first two
 * fraction digits, and uses the third fraction digit to round.
 */
#include "rates/money.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace tandor::rates {

std::optional<Cents> cents_from_dollars(double dollars) {
  // The bound also keeps the whole part small enough that whole * 100 fits in Cents.
  if (!std::isfinite(dollars) || std::fabs(dollars) > kMaxDollars) return std::nullopt;
  // Shortest round-trip decimal form in fixed notation, e.g. "12.345" or "0.000001".
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, dollars, std::chars_format::fixed);
  if (res.ec != std::errc()) return std::nullopt;
  const std::string text(buf, res.ptr);

  const bool negative = !text.empty() && text[0] == '-';
  const auto digits = negative ? text.substr(1) : text;
  const auto dot = digits.find('.');
  const auto whole_part = digits.substr(0, dot);
  const auto fraction = dot == std::string::npos ? std::string() : digits.substr(dot + 1);

  Cents whole = 0;
  for (const char c : whole_part) whole = whole * 10 + (c - '0');
  Cents cents = whole * 100;
  if (!fraction.empty()) cents += (fraction[0] - '0') * 10;
  if (fraction.size() > 1) cents += fraction[1] - '0';
  // Example: "0.615" gives 60 + 1 = 61, and the third digit '5' makes it 62. Later digits never
  // matter, because a third digit of 5 or more already means at least half a cent.
  if (fraction.size() > 2 && fraction[2] >= '5') cents += 1;  // halves away from zero
  return negative ? -cents : cents;
}

double dollars_from_cents(Cents cents) { return static_cast<double>(cents) / 100.0; }

}  // namespace tandor::rates
