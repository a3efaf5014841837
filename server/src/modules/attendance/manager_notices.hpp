// In-app notices for the organisation's managers (owners and managers), who
// review missed shifts. Written inside the caller's transaction.
#pragma once

#include <soci/session.h>

#include <string>

#include "modules/scheduling/model.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

void notify_managers(soci::session& sql, const std::string& org_id, const std::string& title,
                     const std::string& body, EpochMs now);

// "Tue 3 Mar 2026 at 09:00" in the shift's zone, with " at <location>" when
// the shift has one.
std::string shift_moment_and_place(soci::session& sql, const scheduling::Shift& shift);

}  // namespace tandor::attendance
