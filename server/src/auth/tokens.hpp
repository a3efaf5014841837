// Signed bearer tokens: JWT (RFC 7519) with HS256. The payload carries sub,
// org_id (organisation tokens), role, iat and exp (seconds since the epoch),
// iat_ms (the issue instant in milliseconds, compared with an account's
// tokens_valid_after), jti (a random token id, for revoking one token at
// sign-out) and aud, which separates organisation (desktop), staff-side and
// administrator tokens: none of the three passes as another. A token without
// iat_ms or jti is refused as malformed.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "time/clock.hpp"

namespace tandor {

inline constexpr const char* kOrgAudience = "tandor-org";
inline constexpr const char* kAdminAudience = "tandor-admin";
inline constexpr const char* kStaffAudience = "tandor-staff";

enum class TokenProblem { malformed, bad_signature, expired, wrong_audience };

struct VerifiedToken {
  nlohmann::json payload;
};

class TokenService {
 public:
  // key: 32 or more secret bytes. lifetime_seconds: how long issued tokens last.
  TokenService(std::string key, const Clock& clock, long long lifetime_seconds);

  std::string issue_org_token(const std::string& user_id, const std::string& org_id,
                              const std::string& role) const;
  std::string issue_admin_token(const std::string& admin_id) const;
  // For the staff side: names the account only; its memberships are read per request.
  std::string issue_staff_token(const std::string& user_id) const;

  // The payload when the token is intact, unexpired and meant for `audience`;
  // otherwise the reason it was refused.
  struct Result {
    std::optional<VerifiedToken> token;
    TokenProblem problem = TokenProblem::malformed;
  };
  Result verify(const std::string& token, const std::string& audience) const;

  // Encodes and signs any payload (tests use it to forge expired tokens).
  std::string sign(const nlohmann::json& payload) const;

 private:
  nlohmann::json claims(const std::string& subject, const char* audience) const;

  std::string key_;
  const Clock& clock_;
  long long lifetime_seconds_;
};

// The tokens_valid_after instant that revokes an account's tokens at a password
// reset: one millisecond past now. It waits (about a millisecond) until the
// clock has reached that instant, so every token issued before the call is
// refused and every token issued once it has returned is accepted.
EpochMs revoke_tokens_issued_until_now(const Clock& clock);

}  // namespace tandor
