// SQL of the auth module: organisations and their users as sign-in needs them.
#pragma once

#include <optional>

#include "db/database.hpp"
#include "modules/auth/model.hpp"
#include "time/clock.hpp"

namespace tandor::auth {

class AuthRepository {
 public:
  explicit AuthRepository(Database& db) : db_(db) {}

  // The database the auth flows' other repositories work on.
  Database& database() const { return db_; }

  std::optional<UserAccount> find_by_email_key(const std::string& key) const;
  // Creates the organisation and its owner (unverified) in one transaction.
  // Returns false when the address already has an account.
  bool create_organisation(const NewOrganisation& n, EpochMs now) const;
  // Sets a new password and refuses tokens issued before tokens_valid_after.
  void set_password(const std::string& user_id, const std::string& hash,
                    EpochMs tokens_valid_after) const;
  // Refuses the token with this jti until expires_at, and forgets tokens
  // whose expiry has passed.
  void revoke_token(const std::string& jti, EpochMs expires_at, EpochMs now) const;

 private:
  Database& db_;
};

}  // namespace tandor::auth
