#include "modules/permissions/routes.hpp"

#include "auth/roles.hpp"
#include "http/api_error.hpp"
#include "http/json_fields.hpp"

namespace tandor::permissions {

using nlohmann::json;

void register_routes(Router& router, const AccessControl& access) {
  router.add("GET", "/api/permissions/me", Access::org_user, [&access](RequestContext& ctx) {
    const auto& who = ctx.user();
    return Reply::json(access.granted_keys(who.org_id, who.role));
  });

  router.add("GET", "/api/permissions/roles", Access::org_user, [&access](RequestContext& ctx) {
    json out = json::array();
    for (const auto& g : access.matrix(ctx.user().org_id)) {
      out.push_back({{"role", g.role}, {"permission", g.permission}, {"granted", g.granted}});
    }
    return Reply::json(out);
  });

  // The owner and managers (the table's rank) maintain the matrix; a change
  // reaches a user's permission list at that user's next sign-in. Below the
  // owner, a caller changes only the rows of roles ranked below their own and
  // grants only keys their own role holds, so no one raises their own rights
  // or hands out more than they have.
  router.add("PUT", "/api/permissions/roles", Access::org_user, [&access](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto role = required_text(b, "role", 40);
    if (!is_office_role(role)) {
      throw bad_request("role must be one of owner, manager, scheduler or office_user.");
    }
    const auto key = required_text(b, "permission", 80);
    if (!find_permission(key)) throw bad_request("permission must be a known permission key.");
    const bool granted = required_bool(b, "granted");
    const auto& who = ctx.user();
    if (who.role != "owner" && role != "owner") {
      if (role_rank(role) >= role_rank(who.role)) {
        throw forbidden("Only the owner can change the permissions of your own role or roles above it.");
      }
      if (granted && !access.can(who, key)) {
        throw forbidden("You can only grant permissions that your own role holds.");
      }
    }
    access.set_grant(who.org_id, role, key, granted);
    return Reply::json({{"role", role}, {"permission", key}, {"granted", granted}});
  });
}

}  // namespace tandor::permissions
