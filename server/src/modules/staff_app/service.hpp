// The staff side of the service: sign-in of staff members (a login their
// organisation provisioned, or their own account that an organisation invited),
// their memberships, and accepting invitations. Staff-side tokens carry their
// own audience, so they open no desktop endpoint and desktop tokens open none
// of these.
#pragma once

#include <string>
#include <vector>

#include "auth/throttle.hpp"
#include "auth/tokens.hpp"
#include "http/request_context.hpp"
#include "modules/auth/service.hpp"
#include "modules/staff_app/repository.hpp"

namespace tandor::staff_app {

struct StaffSession {
  std::string token;  // empty when answering "me"
  StaffPrincipal user;
  std::vector<Membership> memberships;
  size_t pending_invites = 0;
};

class StaffAppService {
 public:
  StaffAppService(StaffAppRepository& repo, const Clock& clock, const TokenService& tokens,
                  const Throttle& throttle, auth::ThrottlePolicy policy = {})
      : repo_(repo), clock_(clock), tokens_(tokens), throttle_(throttle), policy_(policy) {}

  // 401 for a wrong password or unknown address (same effort either way), 429
  // past the failure limits shared with the desktop sign-in, 403 for an account
  // with no active staff record in an active organisation and no pending
  // invitation.
  StaffSession login(const std::string& email, const std::string& password,
                     const std::string& client_address) const;
  StaffSession me(const StaffPrincipal& who) const;
  std::vector<PendingInvite> invites(const StaffPrincipal& who) const;
  // 404 for an invitation that is not the account's or no longer pending; 403
  // for another organisation's invitation while the account's address is unproven.
  StaffSession accept(const StaffPrincipal& who, const std::string& invite_id) const;

 private:
  StaffAppRepository& repo_;
  const Clock& clock_;
  const TokenService& tokens_;
  const Throttle& throttle_;
  auth::ThrottlePolicy policy_;
};

}  // namespace tandor::staff_app
