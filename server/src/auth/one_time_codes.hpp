// Six-digit codes sent by e-mail to verify an address or reset a password.
// Stored only as a keyed BLAKE2b hash, valid 15 minutes, five attempts each;
// issuing a code replaces the user's earlier code for the same purpose.
#pragma once

#include <string>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor {

enum class CodePurpose { verify_email, reset_password };

enum class CodeCheck { accepted, wrong, expired, exhausted, none };

inline constexpr EpochMs kCodeLifetimeMs = 15 * 60 * 1000;
inline constexpr int kCodeAttempts = 5;

class OneTimeCodes {
 public:
  // hash_key: a server secret of 32 bytes, so stolen hashes cannot be tried offline.
  OneTimeCodes(Database& db, const Clock& clock, std::string hash_key)
      : db_(db), clock_(clock), key_(std::move(hash_key)) {}

  // Returns the new code in clear, for the e-mail only.
  std::string issue(const std::string& user_id, CodePurpose purpose) const;
  // A wrong guess uses up one attempt; an accepted code is consumed.
  CodeCheck check(const std::string& user_id, CodePurpose purpose, const std::string& code) const;

 private:
  std::string hash(const std::string& user_id, CodePurpose purpose, const std::string& code) const;

  Database& db_;
  const Clock& clock_;
  std::string key_;
};

}  // namespace tandor
