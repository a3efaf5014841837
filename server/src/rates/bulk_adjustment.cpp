/*
 * Builds the plan by adding the delta to each staff member's rate in force on the date.
 */
#include "rates/bulk_adjustment.hpp"

namespace tandor::rates {

BulkPlan plan_bulk_adjustment(const std::vector<StaffRateHistory>& staff, Cents delta,
                              const std::string& date) {
  BulkPlan plan;
  for (const auto& s : staff) {
    const auto current = s.history.in_force(date);
    if (!current) continue;
    const Cents next = *current + delta;
    // Negative results stay in the plan; only the count tells the caller to refuse it.
    if (next < 0) ++plan.below_zero;
    plan.rates.push_back({s.staff_id, next});
  }
  return plan;
}

}  // namespace tandor::rates
