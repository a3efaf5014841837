// What the staff side reads of the schedule: the caller's own shifts
// (MyShift) and the shifts open for pickup (OpenShift), as docs/staff-api.md
// describes them. Both are read inside the caller's session.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>

#include "modules/staff_app/membership.hpp"
#include "time/clock.hpp"

namespace tandor::staff_app {

// The caller's assigned shifts that are not drafts and overlap [from, to), in
// start order, each with the caller's clock state on it (out, in, on_break).
nlohmann::json my_shifts(soci::session& sql, const OrgMember& me, EpochMs from, EpochMs to);

// Published shifts open for pickup that have not started and that the caller
// does not hold, leaving out those on a day of the caller's approved time off
// (in the organisation's zone), in start order, with the claim flags and the
// caller's latest claim on each.
nlohmann::json open_shifts(soci::session& sql, const OrgMember& me, EpochMs now);

}  // namespace tandor::staff_app
