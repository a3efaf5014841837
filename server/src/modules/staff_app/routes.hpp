#pragma once

#include "auth/throttle.hpp"
#include "auth/tokens.hpp"
#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::staff_app {

// POST /api/staff-app/login, GET /api/staff-app/me, GET /api/staff-app/invites,
// POST /api/staff-app/invites/{id}/accept, and the organisation paths and
// notifications of staff_side_routes.hpp
void register_routes(Router& router, Database& db, const TokenService& tokens,
                     const Throttle& throttle, const Clock& clock);

}  // namespace tandor::staff_app
