// Reporting: the five reports (/api/reports/*), the money figures
// (/api/financial/*), each user's dashboard layout (/api/dashboard) and the
// audit trail (/api/audit-log). Who may call each is in route_access.tsv.
#pragma once

#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::reporting {

void register_routes(Router& router, Database& db, const Clock& clock);

}  // namespace tandor::reporting
