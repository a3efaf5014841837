/*
 * Turns the bearer token of a request into a principal on the context, or throws a 401. Open
 * routes skip it, and every other route verifies the token for its own audience and then looks up
 * the account. Desktop and staff users are looked up with a prepared statement per pooled session,
 * administrators with a plain query. Desktop users must also match the token's org_id claim,
 * belong to an active organisation and hold an office role.
 */
#include "auth/request_authenticator.hpp"

#include <soci/soci.h>

#include "auth/roles.hpp"
#include "http/api_error.hpp"

namespace tandor {

namespace {

constexpr const char* kSignIn = "Please sign in to continue.";
constexpr const char* kInvalid = "Your session is no longer valid. Please sign in again.";
constexpr const char* kExpired = "Your session has expired. Please sign in again.";

std::string bearer_token(const RequestContext& ctx) {
  const auto h = ctx.header("authorization");
  constexpr std::string_view prefix = "Bearer ";
  // A header that is the prefix alone, or uses any other scheme, gives an empty token, which
  // authenticate refuses. The match is case-sensitive.
  if (h.size() <= prefix.size() || h.compare(0, prefix.size(), prefix) != 0) return {};
  return h.substr(prefix.size());
}

VerifiedToken verified_or_throw(const TokenService& tokens, const std::string& token,
                                const char* audience) {
  auto r = tokens.verify(token, audience);
  if (r.token) return std::move(*r.token);
  // Only an expired token gets the expiry sentence. Every other verification problem reads as an
  // invalid session.
  throw unauthorized(r.problem == TokenProblem::expired ? kExpired : kInvalid);
}

}  // namespace

// The account behind a token, and whether the token was signed out, as one
// prepared statement per pooled session.
struct RequestAuthenticator::UserLookup {
  std::string user_id;
  std::string jti;
  Principal p;
  int user_active = 0;
  int org_active = 0;
  long long valid_after = 0;
  long long revoked = 0;
  soci::statement st;

  // into and use bind member fields by reference. run sets user_id and jti before executing, and
  // the results land in p and the counters.
  explicit UserLookup(soci::session& sql)
      : st((sql.prepare << "SELECT u.org_id, u.role, u.full_name, u.active, "
                           "u.tokens_valid_after, o.active, "
                           "(SELECT COUNT(*) FROM revoked_tokens r WHERE r.jti = :jti) "
                           "FROM users u JOIN organisations o ON o.id = u.org_id WHERE u.id = :id",
            soci::into(p.org_id), soci::into(p.role), soci::into(p.full_name),
            soci::into(user_active), soci::into(valid_after), soci::into(org_active),
            soci::into(revoked), soci::use(jti), soci::use(user_id))) {}

  bool run(const std::string& id, const std::string& token_id) {
    user_id = id;
    jti = token_id;
    // execute(true) fetches the first row. false means no such user, or no joined organisation for
    // that user.
    const bool found = st.execute(true);
    // Step to the end: an unfinished SQLite statement keeps its read snapshot
    // open, and this session would go on seeing the account as it was.
    while (st.fetch()) {
    }
    return found;
  }
};

// The staff-side account behind a token. Memberships are not checked here:
// an account with only a pending invitation may still sign in to accept it.
struct RequestAuthenticator::StaffLookup {
  std::string user_id;
  std::string jti;
  StaffPrincipal p;
  int active = 0;
  long long valid_after = 0;
  long long revoked = 0;
  soci::statement st;

  explicit StaffLookup(soci::session& sql)
      : st((sql.prepare << "SELECT full_name, email, active, tokens_valid_after, "
                           "(SELECT COUNT(*) FROM revoked_tokens r WHERE r.jti = :jti) "
                           "FROM users WHERE id = :id",
            soci::into(p.full_name), soci::into(p.email), soci::into(active),
            soci::into(valid_after), soci::into(revoked), soci::use(jti), soci::use(user_id))) {}

  bool run(const std::string& id, const std::string& token_id) {
    user_id = id;
    jti = token_id;
    const bool found = st.execute(true);
    while (st.fetch()) {
    }
    return found;
  }
};

RequestAuthenticator::RequestAuthenticator(Database& db, const TokenService& tokens)
    : db_(db), tokens_(tokens), lookups_(db), staff_lookups_(db) {}

RequestAuthenticator::~RequestAuthenticator() = default;

void RequestAuthenticator::authenticate(RequestContext& ctx, Access access) const {
  if (access == Access::open) return;
  const auto token = bearer_token(ctx);
  if (token.empty()) throw unauthorized(kSignIn);
  switch (access) {
    case Access::admin:
      authenticate_admin(ctx, token);
      break;
    case Access::staff_user:
      authenticate_staff(ctx, token);
      break;
    // Access::open has already returned above, so listing it here only completes the switch.
    case Access::org_user:
    case Access::open:
      authenticate_user(ctx, token);
      break;
  }
}

void RequestAuthenticator::authenticate_user(RequestContext& ctx, const std::string& token) const {
  const auto t = verified_or_throw(tokens_, token, kOrgAudience);
  const auto user_id = t.payload["sub"].get<std::string>();
  const auto org_claim = t.payload.value("org_id", std::string());
  const auto issued_ms = t.payload["iat_ms"].get<long long>();
  const auto jti = t.payload["jti"].get<std::string>();

  Principal p;
  // refused starts true, so a missing account stays refused when the lambda returns early.
  bool refused = true;
  lookups_.with(db_, [&](UserLookup& q) {
    if (!q.run(user_id, jti)) return;
    // A token issued before tokens_valid_after is refused. If valid_after is 1500, a token issued
    // at 1000 fails, and one issued at exactly 1500 passes.
    refused = q.p.org_id != org_claim || !q.user_active || !q.org_active ||
              issued_ms < q.valid_after || q.revoked > 0 || !is_office_role(q.p.role);
    // The result is copied out because q belongs to the pooled session and is reused by later
    // requests.
    p = q.p;
  });
  if (refused) throw unauthorized(kInvalid);
  // user_id comes from the token because the query does not select it.
  p.user_id = user_id;
  ctx.principal = std::move(p);
}

void RequestAuthenticator::authenticate_staff(RequestContext& ctx,
                                              const std::string& token) const {
  const auto t = verified_or_throw(tokens_, token, kStaffAudience);
  const auto user_id = t.payload["sub"].get<std::string>();
  const auto issued_ms = t.payload["iat_ms"].get<long long>();
  const auto jti = t.payload["jti"].get<std::string>();
  StaffPrincipal p;
  bool refused = true;
  staff_lookups_.with(db_, [&](StaffLookup& q) {
    if (!q.run(user_id, jti)) return;
    // The staff account only has to be active, not revoked, and issued no earlier than
    // tokens_valid_after. No organisation or role is checked.
    refused = !q.active || issued_ms < q.valid_after || q.revoked > 0;
    p = q.p;
  });
  if (refused) throw unauthorized(kInvalid);
  p.user_id = user_id;
  ctx.staff = std::move(p);
}

void RequestAuthenticator::authenticate_admin(RequestContext& ctx, const std::string& token) const {
  const auto t = verified_or_throw(tokens_, token, kAdminAudience);
  const auto admin_id = t.payload["sub"].get<std::string>();
  int active = 0;
  bool found = false;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT active FROM platform_admins WHERE id = :id", soci::into(active),
        soci::use(admin_id);
    // got_data tells a missing administrator from an inactive one, though both get the same 401.
    found = sql.got_data();
  });
  if (!found || !active) throw unauthorized(kInvalid);
  ctx.admin = AdminPrincipal{admin_id};
}

}  // namespace tandor
