// Hourly rates in US dollars. The wire carries dollars as JSON numbers; storage
// and arithmetic use whole cents, so sums and comparisons are exact.
#pragma once

#include <cstdint>
#include <optional>

namespace tandor::rates {

using Cents = std::int64_t;

// The largest rate or adjustment accepted, in dollars per hour.
inline constexpr double kMaxDollars = 1'000'000.0;

// Dollars to the nearest cent, halves away from zero, decided on the number's
// shortest decimal form (so 0.615 is 62 cents, although the double just below
// 0.615 is what the JSON parser holds). nullopt when not finite or beyond
// ±kMaxDollars.
std::optional<Cents> cents_from_dollars(double dollars);

// Cents as a dollar number for replies: 1250 -> 12.5.
double dollars_from_cents(Cents cents);

}  // namespace tandor::rates
