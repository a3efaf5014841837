// The two advisory flags of an open-shift claim, and the facts auto-approval
// adds to them. Flags never block a decision; only auto-approval reads them.
#pragma once

#include <soci/session.h>

#include <string>

#include "modules/scheduling/model.hpp"

namespace tandor::requests {

// What every flag of one organisation is judged against, read once per list.
struct FlagBasis {
  std::string org_zone;
  double weekly_limit_hours = 40;
};
FlagBasis read_flag_basis(soci::session& sql, const std::string& org_id);

struct ClaimFlags {
  // The person set availability and no window covers the shift, read as wall
  // clock in the organisation's zone.
  bool outside_availability = false;
  // Their other non-cancelled shifts starting in the shift's week (Monday to
  // Monday in the shift's zone, as the recommendations count it) plus this
  // one pass the weekly hours limit.
  bool would_exceed_weekly_limit = false;
};
ClaimFlags claim_flags(soci::session& sql, const FlagBasis& basis, const scheduling::Shift& shift,
                       const std::string& shift_zone, const std::string& staff_id);

// True when the person holds another non-cancelled shift overlapping this one.
bool has_overlapping_shift(soci::session& sql, const scheduling::Shift& shift,
                           const std::string& staff_id);

// True when the person has approved time off on a day (in the organisation's
// zone) that the span [start, end) touches.
bool on_approved_time_off(soci::session& sql, const std::string& org_id, const std::string& org_zone,
                          const std::string& staff_id, EpochMs start, EpochMs end);

}  // namespace tandor::requests
