// The office side of requests: lists and decisions of shift swaps
// (/api/swap-requests…), open-shift claims (/api/claims…) and time off
// (/api/time-off…). Who may call each is in the route access table.
#pragma once

#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::requests {

void register_routes(Router& router, Database& db, const Clock& clock);

}  // namespace tandor::requests
