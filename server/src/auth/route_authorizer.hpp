// Applies a route's rank or permission key (from the route access table) to
// the signed-in office user, through AccessControl. Thread-safe.
#pragma once

#include "auth/access_control.hpp"
#include "http/dispatcher.hpp"

namespace tandor {

class RouteAuthorizer final : public Authorizer {
 public:
  explicit RouteAuthorizer(const AccessControl& access) : access_(access) {}
  void authorize(const RequestContext& ctx, const RouteRequirement& requirement) const override;

 private:
  const AccessControl& access_;
};

}  // namespace tandor
