// Revenue and labour cost of shifts, in one pass over MoneyInputs.
//
// Units: amounts are summed exactly in "micro-cents" (1/60,000 of a cent):
// a rate in cents per hour times whole minutes is cents×minutes/60, and the
// overtime multiplier is applied in thousandths, so rate × minutes × 1000
// (× multiplier in thousandths ÷ 1000) is exact. Each figure shown is
// rounded to whole cents once, from its exact sum (to_cents).
//
// Rules:
// - A shift's minutes are its scheduled end − start in whole minutes (nearest);
//   breaks are paid, never deducted. A split shift is priced per segment with
//   the segment's own service type.
// - Revenue per shift (not per person): minutes × the billing rate of the
//   service type in force on the shift's start date in the shift's zone (its
//   location's, else the organisation's), the client's own rate over the
//   type's default; no service type or no rate in force: 0.
// - Cost per assigned person: minutes × their pay rate for the service type on
//   that date (rates::StaffPayRates::for_service); no rate: 0.
// - Overtime: per person and week (Monday 00:00 to Monday 00:00 in the
//   organisation's zone, by each shift's start), minutes are counted in start
//   order; those past the weekly hours limit are paid at the overtime
//   multiplier. A shift counts wholly in the week it starts in.
#pragma once

#include <cstdint>

#include "modules/reporting/money_inputs.hpp"
#include "rates/money.hpp"

namespace tandor::reporting {

using MicroCents = std::int64_t;
inline constexpr MicroCents kMicroPerCent = 60'000;

// Whole cents of an exact sum, halves away from zero.
rates::Cents to_cents(MicroCents amount);

// What the pass reports, one call per priced piece (a whole shift or one
// segment of a split one). `shift` indexes inputs.shifts; `service_type` is
// the piece's (-1 without one).
class MoneySink {
 public:
  virtual ~MoneySink() = default;
  virtual void revenue(size_t shift, int service_type, MicroCents amount) = 0;
  virtual void cost(size_t shift, int staff, int service_type, MicroCents amount) = 0;
};

// Prices every shift of `in` starting at or after `from` (earlier ones, from
// in.lower on, only count toward their week's overtime limit).
void price_shifts(const MoneyInputs& in, EpochMs from, MoneySink& sink);

}  // namespace tandor::reporting
