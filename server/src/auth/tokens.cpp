#include "auth/tokens.hpp"

#include <sodium.h>

#include "util/base64url.hpp"
#include "util/text.hpp"

namespace tandor {

namespace {

std::string hmac_sha256(const std::string& key, const std::string& message) {
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                              key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  crypto_auth_hmacsha256_final(&state, mac);
  return std::string(reinterpret_cast<const char*>(mac), sizeof mac);
}

const std::string& encoded_header() {
  static const std::string h = base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
  return h;
}

}  // namespace

TokenService::TokenService(std::string key, const Clock& clock, long long lifetime_seconds)
    : key_(std::move(key)), clock_(clock), lifetime_seconds_(lifetime_seconds) {}

std::string TokenService::sign(const nlohmann::json& payload) const {
  const std::string signing_input = encoded_header() + "." + base64url_encode(payload.dump());
  return signing_input + "." + base64url_encode(hmac_sha256(key_, signing_input));
}

std::string TokenService::issue_org_token(const std::string& user_id, const std::string& org_id,
                                          const std::string& role) const {
  const long long now = clock_.now_ms() / 1000;
  return sign({{"sub", user_id},
               {"org_id", org_id},
               {"role", role},
               {"aud", kOrgAudience},
               {"iat", now},
               {"exp", now + lifetime_seconds_}});
}

std::string TokenService::issue_admin_token(const std::string& admin_id) const {
  const long long now = clock_.now_ms() / 1000;
  return sign({{"sub", admin_id},
               {"aud", kAdminAudience},
               {"iat", now},
               {"exp", now + lifetime_seconds_}});
}

std::string TokenService::issue_staff_token(const std::string& user_id) const {
  const long long now = clock_.now_ms() / 1000;
  return sign({{"sub", user_id},
               {"aud", kStaffAudience},
               {"iat", now},
               {"exp", now + lifetime_seconds_}});
}

TokenService::Result TokenService::verify(const std::string& token,
                                          const std::string& audience) const {
  Result r;
  const auto parts = split(token, '.');
  if (parts.size() != 3) return r;
  const auto header = base64url_decode(parts[0]);
  const auto payload_text = base64url_decode(parts[1]);
  const auto signature = base64url_decode(parts[2]);
  if (!header || !payload_text || !signature) return r;

  // Only HS256 is accepted; "none" and other algorithms are refused outright.
  const auto h = nlohmann::json::parse(*header, nullptr, false);
  if (!h.is_object() || h.value("alg", "") != "HS256") return r;

  const auto expected = hmac_sha256(key_, parts[0] + "." + parts[1]);
  if (signature->size() != expected.size() ||
      crypto_verify_32(reinterpret_cast<const unsigned char*>(signature->data()),
                       reinterpret_cast<const unsigned char*>(expected.data())) != 0) {
    r.problem = TokenProblem::bad_signature;
    return r;
  }
  auto payload = nlohmann::json::parse(*payload_text, nullptr, false);
  if (!payload.is_object() || !payload.contains("sub") || !payload["sub"].is_string() ||
      !payload.contains("exp") || !payload["exp"].is_number_integer()) {
    return r;
  }
  if (payload["exp"].get<long long>() <= clock_.now_ms() / 1000) {
    r.problem = TokenProblem::expired;
    return r;
  }
  if (!payload.contains("aud") || payload["aud"] != audience) {
    r.problem = TokenProblem::wrong_audience;
    return r;
  }
  r.token = VerifiedToken{std::move(payload)};
  return r;
}

}  // namespace tandor
