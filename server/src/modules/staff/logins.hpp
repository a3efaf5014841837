// Staff-side logins of staff records: a login the organisation provisions, an
// invitation for an account that already exists, and password resets of
// provisioned logins. Refusals are ApiErrors with a sentence for the user.
#pragma once

#include <string>
#include <vector>

#include "auth/throttle.hpp"
#include "db/database.hpp"
#include "modules/staff/model.hpp"
#include "time/clock.hpp"

namespace tandor::staff {

class LoginService {
 public:
  LoginService(Database& db, const Clock& clock) : db_(db), clock_(clock), throttle_(db, clock) {}

  // Creates a 'staff' account of the organisation (verified, so it signs in at
  // once; its address unproven until its owner enters a mailed code; Argon2id
  // hash) and links it to the staff member. 404 unknown staff; 409 when the
  // staff member has a login or the address has an account.
  void provision(const std::string& org_id, const std::string& staff_id, const std::string& email,
                 const std::string& password) const;
  // False when no account has the address (nothing stored). Otherwise stores a
  // pending invitation, replacing an earlier pending one for the staff member.
  // 409 when the staff member has a login, the account is already linked to a
  // staff record of this organisation, or the account is another
  // organisation's login whose address its owner has not proven.
  bool invite(const std::string& org_id, const std::string& staff_id,
              const std::string& email) const;
  // Sets a new password on a login this organisation provisioned and revokes
  // tokens issued before it. 409 without a login; 403 for an account that
  // joined through an invitation, or whose owner has proven the address (either
  // manages its own password).
  void reset_password(const std::string& org_id, const std::string& staff_id,
                      const std::string& new_password) const;

  std::vector<OrgInvite> pending_invites(const std::string& org_id) const;
  bool revoke_invite(const std::string& org_id, const std::string& id) const;

 private:
  Database& db_;
  const Clock& clock_;
  Throttle throttle_;
};

}  // namespace tandor::staff
