#pragma once

#include "auth/access_control.hpp"
#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::catalog {

// Skills, service types, the organisation-wide pay-rate list with the bulk adjustment, and billing rates.
void register_routes(Router& router, Database& db, const AccessControl& access,
                     const Clock& clock);

}  // namespace tandor::catalog
