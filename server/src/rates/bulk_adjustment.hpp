// Planning a bulk pay-rate adjustment: every staff member who has a rate for the
// skill in force on the date gets that rate plus the delta, as an entry dated
// that day. Pure: the caller loads the histories and writes the plan.
#pragma once

#include <string>
#include <vector>

#include "rates/resolution.hpp"

namespace tandor::rates {

struct StaffRateHistory {
  std::string staff_id;
  RateHistory history;  // this staff member's entries for the skill
};

struct PlannedRate {
  std::string staff_id;
  Cents cents = 0;  // the new rate, dated the adjustment's date
};

struct BulkPlan {
  std::vector<PlannedRate> rates;  // one per adjusted staff member
  int below_zero = 0;              // staff members whose new rate would be negative
};

// Staff members without a rate in force on `date` are left out. When below_zero
// is above 0 the plan must not be written.
BulkPlan plan_bulk_adjustment(const std::vector<StaffRateHistory>& staff, Cents delta,
                              const std::string& date);

}  // namespace tandor::rates
