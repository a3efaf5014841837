// Organisation scheduling settings: /api/settings/work-settings and
// /api/settings/shift-policy.
#pragma once

#include "auth/access_control.hpp"
#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::settings {

void register_routes(Router& router, Database& db, const AccessControl& access, const Clock& clock);

}  // namespace tandor::settings
