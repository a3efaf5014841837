// Attendance: who is in, and clock events made and corrected in the office
// (/api/whos-in, /api/clock-admin/…, /api/clock-events/…).
#pragma once

#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

void register_routes(Router& router, Database& db, const Clock& clock);

}  // namespace tandor::attendance
