// The staff side's organisation paths (docs/staff-api.md), registered by
// staff_app::register_routes. Every path needs a staff-side token; `{org}` is
// resolved to the caller's own staff record (membership.hpp).
#pragma once

#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::staff_app {

// …/shifts, …/clock, …/open-shifts, …/settings, …/colleagues
void register_shift_routes(Router& router, Database& db, const Clock& clock);
// …/claims, …/swap-requests, …/time-off
void register_request_routes(Router& router, Database& db, const Clock& clock);
// …/missed-shifts and their explanation
void register_missed_routes(Router& router, Database& db, const Clock& clock);
// /api/staff-app/notifications and marking one read
void register_notification_routes(Router& router, Database& db, const Clock& clock);

}  // namespace tandor::staff_app
