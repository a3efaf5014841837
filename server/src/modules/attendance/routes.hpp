// Attendance: who is in, clock events made and corrected in the office
// (/api/whos-in, /api/clock-admin/…, /api/clock-events/…), missed shifts and
// running late (/api/no-shows…, /api/attendance/late).
#pragma once

#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

void register_routes(Router& router, Database& db, const Clock& clock);
// The missed-shift review and running late (missed_shift_routes.cpp).
void register_missed_shift_routes(Router& router, Database& db, const Clock& clock);

}  // namespace tandor::attendance
