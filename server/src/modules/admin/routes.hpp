#pragma once

#include "http/router.hpp"
#include "modules/admin/service.hpp"

namespace tandor::admin {

// POST /api/admin/login, GET /api/admin/me
void register_routes(Router& router, AdminService& service);

}  // namespace tandor::admin
