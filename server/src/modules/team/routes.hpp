#pragma once

#include "auth/access_control.hpp"
#include "http/router.hpp"
#include "modules/team/repository.hpp"

namespace tandor::team {

// GET /api/users, POST /api/users, POST /api/users/{id}/deactivate
void register_routes(Router& router, const TeamRepository& repo, const AccessControl& access,
                     const Clock& clock);

}  // namespace tandor::team
