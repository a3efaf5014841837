#pragma once

#include "auth/access_control.hpp"
#include "http/router.hpp"

namespace tandor::permissions {

// GET /api/permissions/me, GET and PUT /api/permissions/roles
void register_routes(Router& router, const AccessControl& access);

}  // namespace tandor::permissions
