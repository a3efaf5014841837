// Running late: a live state, computed when asked and never stored. A person
// is late on a shift that has started and not ended, that is neither a draft
// nor cancelled, when they have no clock-in on it by the policy's late
// threshold after its start and are not already flagged as a no-show. The
// first clock-in clears it.
#pragma once

#include <soci/session.h>

#include <string>

#include "time/clock.hpp"

namespace tandor::attendance {

// JSON text of the LateArrival list (docs/api.md), longest late first.
// minutes_late counts whole minutes since the shift's start.
std::string late_arrivals_json(soci::session& sql, const std::string& org_id, EpochMs now);

}  // namespace tandor::attendance
