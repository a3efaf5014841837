/*
 * Registers the administrator HTTP routes: an open sign-in that checks the JSON fields and passes
 * them to AdminService::login, and a route that needs an administrator token and returns its
 * administrator's id.
 */
#include "modules/admin/routes.hpp"

#include "http/json_fields.hpp"

namespace tandor::admin {

void register_routes(Router& router, AdminService& service) {
  router.add("POST", "/api/admin/login", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    // Both fields are required and length-capped before the service sees them.
    const auto email = required_text(b, "email", kMaxEmailChars);
    const auto password = required_text(b, "password", kMaxPasswordChars);
    // The client address goes to the service for sign-in throttling.
    const auto s = service.login(email, password, ctx.client_address);
    return Reply::json({{"token", s.token}, {"id", s.id}, {"full_name", s.full_name}});
  });

  // Lets the console (and tests) check an administrator token.
  router.add("GET", "/api/admin/me", Access::admin, [](RequestContext& ctx) {
    return Reply::json({{"id", ctx.admin->admin_id}});
  });
}

}  // namespace tandor::admin
