#include "modules/auth/routes.hpp"

#include <algorithm>
#include <cctype>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "util/text.hpp"

namespace tandor::auth {

namespace {

using nlohmann::json;

std::string read_email(const json& body) {
  auto email = required_text(body, "email", kMaxEmailChars);
  if (!looks_like_email(trim(email))) throw bad_request("email must be an email address.");
  return email;
}

std::string read_code(const json& body) {
  const auto code = required_text(body, "code", 6);
  if (code.size() != 6 || !std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
      })) {
    throw bad_request("code must be six digits.");
  }
  return code;
}

std::string read_password(const json& body, const char* name, size_t min_chars) {
  auto pw = required_text(body, name, kMaxPasswordChars);
  if (utf8_length(pw) < min_chars) {
    throw bad_request(std::string(name) + " must be at least " + std::to_string(min_chars) +
                      " characters.");
  }
  return pw;
}

json signed_in_json(const SignedIn& s) {
  return {{"token", s.token}, {"user_id", s.user_id}, {"full_name", s.full_name},
          {"role", s.role}};
}

const json kOk = {{"ok", true}};

}  // namespace

void register_routes(Router& router, AuthService& service) {
  router.add("POST", "/api/auth/register-org", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    RegisterRequest r;
    r.org_name = required_text(b, "org_name", kMaxNameChars, true);
    r.full_name = required_text(b, "full_name", kMaxNameChars, true);
    r.email = read_email(b);
    r.password = read_password(b, "password", 8);
    const auto done = service.register_org(r);
    return Reply::json({{"requires_verification", true},
                        {"user_id", done.user_id},
                        {"full_name", done.full_name},
                        {"role", done.role}});
  });

  router.add("POST", "/api/auth/verify-email", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto email = read_email(b);
    return Reply::json(signed_in_json(service.verify_email(email, read_code(b))));
  });

  router.add("POST", "/api/auth/resend-verification", Access::open,
             [&service](RequestContext& ctx) {
               service.resend_verification(read_email(ctx.json()));
               return Reply::json(kOk);
             });

  router.add("POST", "/api/auth/request-password-reset", Access::open,
             [&service](RequestContext& ctx) {
               service.request_password_reset(read_email(ctx.json()));
               return Reply::json(kOk);
             });

  router.add("POST", "/api/auth/reset-password", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto email = read_email(b);
    const auto code = read_code(b);
    // The recovery page asks for at least 6 characters.
    service.reset_password(email, code, read_password(b, "new_password", 6));
    return Reply::json(kOk);
  });

  router.add("POST", "/api/auth/desktop-login", Access::open, [&service](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto email = required_text(b, "email", kMaxEmailChars);
    const auto password = required_text(b, "password", kMaxPasswordChars);
    return Reply::json(signed_in_json(service.desktop_login(email, password, ctx.client_address)));
  });
}

}  // namespace tandor::auth
