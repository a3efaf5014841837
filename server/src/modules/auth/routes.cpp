/*
 * Binds the auth endpoints to AuthService. Each handler reads and checks its JSON fields with the
 * helpers below, calls one service method and turns its result into a reply. Checks throw
 * bad_request before the service runs, so a malformed request uses no throttle count, no hashing
 * and no mail. Open routes pass the peer address for the per-client limits, and the two sign-out
 * routes pass the raw bearer token on.
 */
#include "modules/auth/routes.hpp"

#include <algorithm>
#include <cctype>

#include "auth/password_policy.hpp"
#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "util/text.hpp"

namespace tandor::auth {

namespace {

using nlohmann::json;

// Only the trimmed address is checked, but the address is returned as typed; email_key trims again
// wherever it becomes a key.
std::string read_email(const json& body) {
  auto email = required_text(body, "email", kMaxEmailChars);
  if (!looks_like_email(trim(email))) throw bad_request("Email must be an email address.");
  return email;
}

std::string read_code(const json& body) {
  const auto code = required_text(body, "code", 6);
  // The size test rejects a short code such as "12345", and the digit test rejects "12a456". The
  // unsigned char parameter keeps isdigit defined for bytes above 127.
  if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
      })) {
    throw bad_request("code must be six digits.");
  }
  return code;
}

// A new password, held to the one password policy.
std::string read_new_password(const json& body, const char* name) {
  auto pw = required_text(body, name, kMaxPasswordChars);
  require_acceptable_password(pw, name);
  return pw;
}

// A person's or organisation's name as it is stored: one line, without control
// characters, since names reach mail bodies.
std::string read_name(const json& body, const char* name) {
  // Stripping comes before trimming, so "\tAnn " ends as "Ann". A value made only of spaces or
  // control characters becomes empty and is refused.
  auto value = trim(strip_control_chars(required_text(body, name, kMaxNameChars, true)));
  if (value.empty()) throw bad_request(std::string(name) + " is required.");
  return value;
}

std::string bearer_token(const RequestContext& ctx) {
  const auto h = ctx.header("authorization");
  constexpr std::string_view prefix = "Bearer ";
  // The match is case-sensitive. A header that is exactly "Bearer ", or that uses another scheme,
  // yields an empty string.
  return h.size() > prefix.size() && h.compare(0, prefix.size(), prefix) == 0
             ? h.substr(prefix.size())
             : std::string();
}

json signed_in_json(const SignedIn& s) {
  return {{"token", s.token}, {"user_id", s.user_id}, {"full_name", s.full_name},
          {"role", s.role}};
}

// Built once and shared by the routes whose only answer is success.
const json kOk = {{"ok", true}};

}  // namespace

void register_routes(Router& router, AuthService& service) {
  router.add("POST", "/api/auth/register-org", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    RegisterRequest r;
    r.org_name = read_name(b, "org_name");
    r.full_name = read_name(b, "full_name");
    r.email = read_email(b);
    r.password = read_new_password(b, "password");
    // The reply says requires_verification and carries no token, because the owner is created
    // unverified and gets a token only through verify-email.
    const auto done = service.register_org(r, ctx.client_address);
    return Reply::json({{"requires_verification", true},
                        {"user_id", done.user_id},
                        {"full_name", done.full_name},
                        {"role", done.role}});
  });

  router.add("POST", "/api/auth/verify-email", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto email = read_email(b);
    const auto code = read_code(b);
    return Reply::json(signed_in_json(service.verify_email(email, code, ctx.client_address)));
  });

  router.add("POST", "/api/auth/resend-verification", Access::open,
             [&service](RequestContext& ctx) {
               // Like request-password-reset, this answers ok for unknown addresses too, because
               // the service returns quietly for them.
               service.resend_verification(read_email(ctx.json()), ctx.client_address);
               return Reply::json(kOk);
             });

  router.add("POST", "/api/auth/request-password-reset", Access::open,
             [&service](RequestContext& ctx) {
               service.request_password_reset(read_email(ctx.json()), ctx.client_address);
               return Reply::json(kOk);
             });

  router.add("POST", "/api/auth/reset-password", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto email = read_email(b);
    const auto code = read_code(b);
    const auto password = read_new_password(b, "new_password");
    service.reset_password(email, code, password, ctx.client_address);
    return Reply::json(kOk);
  });

  router.add("POST", "/api/auth/desktop-login", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    // Sign-in checks only that the fields are present and within length. The format and policy
    // checks used at sign-up are left out, so a wrong address gets the same unauthorized reply as
    // a wrong password.
    const auto email = required_text(b, "email", kMaxEmailChars);
    const auto password = required_text(b, "password", kMaxPasswordChars);
    return Reply::json(signed_in_json(service.desktop_login(email, password, ctx.client_address)));
  });

  // Sign-out revokes the token it is called with, and only that one: the
  // account's other devices stay signed in. Both sides sign out here, next to
  // the revocation list the authenticator reads.
  router.add("POST", "/api/auth/sign-out", Access::org_user, [&service](RequestContext& ctx) {
    // kOrgAudience matches this route's org_user access, and the staff route below passes
    // kStaffAudience.
    service.sign_out(bearer_token(ctx), kOrgAudience);
    return Reply::no_content();
  });
  router.add("POST", "/api/staff-app/sign-out", Access::staff_user,
             [&service](RequestContext& ctx) {
               service.sign_out(bearer_token(ctx), kStaffAudience);
               return Reply::no_content();
             });
}

}  // namespace tandor::auth
