// SQL of address ownership: which logins have proven their address, and the
// sign-ups that wait for a code because an unproven login an organisation made
// holds the address they ask for.
//
// Rules kept here:
// - An address is proven once someone enters a code mailed to it (e-mail
//   verification or a password reset). Proving it ends any waiting sign-up.
// - A sign-up may take an address from a login that is unproven and was made
//   by an organisation (any role but owner). Completing it creates the
//   organisation with a new owner account holding the address; the old login
//   stays with the organisation that made it, deactivated and detached from
//   the address, and its staff links and pending invitations move to the new
//   account.
#pragma once

#include <optional>
#include <string>

#include "db/database.hpp"
#include "modules/auth/model.hpp"
#include "time/clock.hpp"

namespace tandor::auth {

struct PendingRegistration {
  std::string holder_id;    // the unproven login that holds the address
  std::string new_user_id;  // the owner account completing it will create
  std::string email;        // as the registrant typed it
  std::string org_name;
  std::string full_name;
  std::string password_hash;
  EpochMs created_at = 0;
};

class AddressOwnershipRepository {
 public:
  explicit AddressOwnershipRepository(Database& db) : db_(db) {}

  // The id of the login holding the address when a sign-up may take it over:
  // unproven and not an owner. nullopt otherwise (free, or truly taken).
  std::optional<std::string> claimable_holder(const std::string& email_key) const;
  // Stores the sign-up, replacing an earlier one for the same holder.
  void save_pending(const PendingRegistration& p) const;
  // The holder's waiting sign-up made at or after `not_before`.
  std::optional<PendingRegistration> pending_for(const std::string& holder_id,
                                                 EpochMs not_before) const;
  // Completes the holder's waiting sign-up in one transaction (see the file
  // comment). Returns the new owner account, or nullopt when there is none or
  // the holder has proven its address meanwhile.
  std::optional<UserAccount> complete(const std::string& holder_id, EpochMs now) const;
  // Marks the address proven (and so verified) and drops any waiting sign-up.
  void mark_proven(const std::string& user_id, EpochMs now) const;

 private:
  Database& db_;
};

}  // namespace tandor::auth
