/*
 * Tests TokenService. Tokens are three dot-separated base64url parts, and the payload carries
 * subject, org, role, audience and issue and expiry times. verify checks the header's algorithm,
 * the signature, the audience and expiry, and reports a TokenProblem when it refuses. FixedClock
 * lets the tests move time by hand.
 */
#include <gtest/gtest.h>

#include "auth/tokens.hpp"
#include "util/base64url.hpp"
#include "util/text.hpp"

namespace tandor {
namespace {

class FixedClock : public Clock {
 public:
  EpochMs now = 1'800'000'000'000;
  EpochMs now_ms() const override { return now; }
};

const std::string kKey(32, 'k');

TEST(Tokens, OrgTokenCarriesClaimsAndVerifies) {
  FixedClock clock;
  TokenService tokens(kKey, clock, 30 * 24 * 3600);
  const auto t = tokens.issue_org_token("u1", "o1", "manager");
  // Decodes the middle part directly, without verifying, to read the claims.
  const auto payload = nlohmann::json::parse(*base64url_decode(split(t, '.')[1]));
  EXPECT_EQ(payload["org_id"], "o1");
  EXPECT_EQ(payload["sub"], "u1");
  EXPECT_EQ(payload["role"], "manager");
  // exp minus iat equals the lifetime in seconds given to the constructor, here 30 days.
  EXPECT_EQ(payload["exp"].get<long long>() - payload["iat"].get<long long>(), 30 * 24 * 3600);
  EXPECT_TRUE(tokens.verify(t, kOrgAudience).token.has_value());
}

TEST(Tokens, RefusalsCarryTheirReason) {
  FixedClock clock;
  TokenService tokens(kKey, clock, 3600);
  TokenService other_key(std::string(32, 'x'), clock, 3600);
  const auto good = tokens.issue_org_token("u1", "o1", "owner");
  auto parts = split(good, '.');
  const auto forged_payload = base64url_encode(R"({"sub":"u1","org_id":"o2","role":"owner","aud":"tandor-org","iat":1,"exp":9999999999})");
  const auto none_header = base64url_encode(R"({"alg":"none","typ":"JWT"})");

  struct Case {
    std::string name, token, audience;
    TokenProblem problem;
  };
  // A swapped payload or another key's token fails as bad_signature. An alg that is none, a
  // number, a list or missing fails as malformed, as do wrong segment counts. A token checked
  // against the other audience fails as wrong_audience.
  const std::vector<Case> cases = {
      {"payload swapped", parts[0] + "." + forged_payload + "." + parts[2], kOrgAudience,
       TokenProblem::bad_signature},
      {"other key", other_key.issue_org_token("u1", "o1", "owner"), kOrgAudience,
       TokenProblem::bad_signature},
      {"alg none", none_header + "." + parts[1] + ".", kOrgAudience, TokenProblem::malformed},
      {"alg a number", base64url_encode(R"({"alg":256})") + "." + parts[1] + "." + parts[2],
       kOrgAudience, TokenProblem::malformed},
      {"alg a list", base64url_encode(R"({"alg":["HS256"]})") + "." + parts[1] + "." + parts[2],
       kOrgAudience, TokenProblem::malformed},
      {"no alg", base64url_encode(R"({"typ":"JWT"})") + "." + parts[1] + "." + parts[2],
       kOrgAudience, TokenProblem::malformed},
      {"two segments", parts[0] + "." + parts[1], kOrgAudience, TokenProblem::malformed},
      {"garbage", "not-a-token", kOrgAudience, TokenProblem::malformed},
      {"admin audience", good, kAdminAudience, TokenProblem::wrong_audience},
      {"admin token on org route", tokens.issue_admin_token("a1"), kOrgAudience,
       TokenProblem::wrong_audience},
  };
  for (const auto& c : cases) {
    const auto r = tokens.verify(c.token, c.audience);
    EXPECT_FALSE(r.token.has_value()) << c.name;
    EXPECT_EQ(r.problem, c.problem) << c.name;
  }
}

TEST(Tokens, ExpireAtTheirExpiryTime) {
  FixedClock clock;
  TokenService tokens(kKey, clock, 60);
  const auto t = tokens.issue_org_token("u1", "o1", "owner");
  // With a 60 s lifetime, the token still verifies at 59 s and is expired at exactly 60 s, so the
  // expiry instant itself already counts as expired.
  clock.now += 59'000;
  EXPECT_TRUE(tokens.verify(t, kOrgAudience).token.has_value());
  clock.now += 1'000;
  EXPECT_EQ(tokens.verify(t, kOrgAudience).problem, TokenProblem::expired);
}

}  // namespace
}  // namespace tandor
