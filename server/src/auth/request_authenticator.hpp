// Checks the bearer token of each request against its route's access and the
// account's current state: a deactivated user, a suspended organisation, a
// token issued before the last password reset (compared in milliseconds) or a
// token signed out (its jti in revoked_tokens) is refused with 401. Each access
// kind has its own token audience (desktop, staff side, administrator).
#pragma once

#include "auth/tokens.hpp"
#include "db/database.hpp"
#include "db/per_session.hpp"
#include "http/dispatcher.hpp"

namespace tandor {

class RequestAuthenticator final : public Authenticator {
 public:
  RequestAuthenticator(Database& db, const TokenService& tokens);
  ~RequestAuthenticator() override;
  void authenticate(RequestContext& ctx, Access access) const override;

  struct UserLookup;
  struct StaffLookup;

 private:
  void authenticate_user(RequestContext& ctx, const std::string& token) const;
  void authenticate_admin(RequestContext& ctx, const std::string& token) const;
  void authenticate_staff(RequestContext& ctx, const std::string& token) const;

  Database& db_;
  const TokenService& tokens_;
  mutable PerSession<UserLookup> lookups_;
  mutable PerSession<StaffLookup> staff_lookups_;
};

}  // namespace tandor
