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

  std::optional<UserAccount> find_by_email_key(const std::string& key) const;
  // Creates the organisation and its owner (unverified) in one transaction.
  // Returns false when the address already has an account.
  bool create_organisation(const NewOrganisation& n, EpochMs now) const;
  void mark_verified(const std::string& user_id) const;
  // Sets a new password and refuses tokens issued before tokens_valid_after.
  void set_password(const std::string& user_id, const std::string& hash,
                    EpochMs tokens_valid_after) const;

 private:
  Database& db_;
};

}  // namespace tandor::auth
