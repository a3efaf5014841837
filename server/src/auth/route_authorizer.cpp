/*
 * Routes whose access is not org_user pass untouched; for office-user routes the minimum role is
 * checked first, then that the user holds any of the listed keys, each check only when present.
 */
#include "auth/route_authorizer.hpp"

namespace tandor {

void RouteAuthorizer::authorize(const RequestContext& ctx,
                                const RouteRequirement& requirement) const {
  if (requirement.access != Access::org_user) return;
  if (!requirement.min_role.empty()) access_.require_rank(ctx.user(), requirement.min_role);
  if (!requirement.permission_keys.empty()) access_.require_any(ctx.user(), requirement.permission_keys);
}

}  // namespace tandor
