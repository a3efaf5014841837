#pragma once

#include "http/router.hpp"
#include "modules/auth/service.hpp"

namespace tandor::auth {

// POST /api/auth/{register-org, verify-email, resend-verification,
// request-password-reset, reset-password, desktop-login, sign-out} and
// POST /api/staff-app/sign-out
void register_routes(Router& router, AuthService& service);

}  // namespace tandor::auth
