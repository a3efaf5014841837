/*
 * Issues and checks HS256 JWTs. Each issue_* method builds the common claims, adds its own fields
 * and hands them to sign, which joins the fixed encoded header, the encoded payload and an HMAC of
 * the two. verify undoes this in a fixed order (shape, algorithm, signature, required claims,
 * expiry, audience) and reports the first problem found. A separate helper computes a revocation
 * cutoff and waits for the clock to reach it.
 */
#include "auth/tokens.hpp"

#include <sodium.h>

#include <chrono>
#include <thread>

#include "util/base64url.hpp"
#include "util/text.hpp"

namespace tandor {

namespace {

// Uses libsodium's streaming init, update and final calls, which take a key of any length, and
// returns the 32 raw MAC bytes as a string.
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

// Encoded once on first use and reused, so every token's first part is identical.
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

nlohmann::json TokenService::claims(const std::string& subject, const char* audience) const {
  const long long now_ms = clock_.now_ms();
  // Whole seconds come from truncating division, while iat_ms keeps the exact instant: 1500 ms
  // gives iat 1 and iat_ms 1500.
  const long long now = now_ms / 1000;
  unsigned char id[16];
  randombytes_buf(id, sizeof id);
  return {{"sub", subject},
          {"aud", audience},
          {"iat", now},
          {"iat_ms", now_ms},
          {"exp", now + lifetime_seconds_},
          {"jti", base64url_encode(std::string(reinterpret_cast<const char*>(id), sizeof id))}};
}

std::string TokenService::issue_org_token(const std::string& user_id, const std::string& org_id,
                                          const std::string& role) const {
  auto payload = claims(user_id, kOrgAudience);
  payload["org_id"] = org_id;
  payload["role"] = role;
  return sign(payload);
}

std::string TokenService::issue_admin_token(const std::string& admin_id) const {
  return sign(claims(admin_id, kAdminAudience));
}

std::string TokenService::issue_staff_token(const std::string& user_id) const {
  return sign(claims(user_id, kStaffAudience));
}

TokenService::Result TokenService::verify(const std::string& token,
                                          const std::string& audience) const {
  Result r;
  const auto parts = split(token, '.');
  // Any token without exactly three dot-separated parts, or with a part that fails to decode,
  // keeps the default problem, malformed.
  if (parts.size() != 3) return r;
  const auto header = base64url_decode(parts[0]);
  const auto payload_text = base64url_decode(parts[1]);
  const auto signature = base64url_decode(parts[2]);
  if (!header || !payload_text || !signature) return r;

  // Only HS256 is accepted; "none" and other algorithms are refused outright.
  // An alg of another type is refused the same way (value() would throw).
  const auto h = nlohmann::json::parse(*header, nullptr, false);
  if (!h.is_object() || !h.contains("alg") || h.at("alg") != "HS256") return r;

  // The MAC is computed over the two parts exactly as received, so any change to their bytes fails
  // verification.
  const auto expected = hmac_sha256(key_, parts[0] + "." + parts[1]);
  // The length check must come first because crypto_verify_32 reads 32 bytes from each buffer. The
  // comparison itself runs in constant time.
  if (signature->size() != expected.size() ||
      crypto_verify_32(reinterpret_cast<const unsigned char*>(signature->data()),
                       reinterpret_cast<const unsigned char*>(expected.data())) != 0) {
    r.problem = TokenProblem::bad_signature;
    return r;
  }
  auto payload = nlohmann::json::parse(*payload_text, nullptr, false);
  const auto has = [&payload](const char* name, bool (nlohmann::json::*is)() const noexcept) {
    const auto it = payload.find(name);
    return it != payload.end() && ((*it).*is)();
  };
  // A correctly signed payload that lacks sub, exp, iat_ms or jti, or has them of the wrong type,
  // is still refused as malformed.
  if (!payload.is_object() || !has("sub", &nlohmann::json::is_string) ||
      !has("exp", &nlohmann::json::is_number_integer) ||
      !has("iat_ms", &nlohmann::json::is_number_integer) ||
      !has("jti", &nlohmann::json::is_string)) {
    return r;
  }
  // The reader of an organisation token takes org_id as a string.
  if (payload.contains("org_id") && !payload["org_id"].is_string()) return r;
  // A token whose exp equals the current second already counts as expired.
  if (payload["exp"].get<long long>() <= clock_.now_ms() / 1000) {
    r.problem = TokenProblem::expired;
    return r;
  }
  // Audience is checked after expiry, so an expired token meant for another audience reports
  // expired.
  if (!payload.contains("aud") || payload["aud"] != audience) {
    r.problem = TokenProblem::wrong_audience;
    return r;
  }
  r.token = VerifiedToken{std::move(payload)};
  return r;
}

EpochMs revoke_tokens_issued_until_now(const Clock& clock) {
  // Example: called at 1000 ms, the cutoff is 1001, and the loop sleeps until the clock reads 1001
  // or 20 ms of real time pass.
  const EpochMs cutoff = clock.now_ms() + 1;
  // Bounded in real time too: a clock that tests hold still never gets there.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  while (clock.now_ms() < cutoff && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return cutoff;
}

}  // namespace tandor
