#include "modules/auth/service.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "auth/password.hpp"
#include "auth/roles.hpp"
#include "http/api_error.hpp"
#include "util/ids.hpp"

namespace tandor::auth {

namespace {

constexpr const char* kBadCredentials = "Invalid email or password.";
constexpr const char* kBadCode =
    "That code is not valid. Check the latest email we sent, or ask for a new code.";

constexpr const char* kScopeLoginAddress = "login_address";
constexpr const char* kScopeLoginClient = "login_client";
constexpr const char* kScopeCodeRequest = "code_request";

MailMessage code_message(const UserAccount& u, CodePurpose purpose, const std::string& code) {
  if (purpose == CodePurpose::verify_email) {
    return {u.email, "Your Tandor Scheduling verification code",
            fmt::format("Hello {},\n\nYour verification code is {}.\n\nEnter it in Tandor "
                        "Scheduling to activate your account. It expires in 15 minutes.\n",
                        u.full_name, code)};
  }
  return {u.email, "Your Tandor Scheduling password reset code",
          fmt::format("Hello {},\n\nYour password reset code is {}.\n\nEnter it in Tandor "
                      "Scheduling with your new password. It expires in 15 minutes. If you did "
                      "not ask for this, you can ignore this email.\n",
                      u.full_name, code)};
}

// Refusals that apply once the password (or an e-mailed code) has been proven.
void check_may_sign_in(const UserAccount& u) {
  if (!u.org_active) {
    throw forbidden("Your organisation's account has been suspended. Please contact support.");
  }
  if (!u.active) throw forbidden("This account has been deactivated.");
  if (!is_office_role(u.role)) {
    throw forbidden("This account is for the staff app and cannot sign in here.");
  }
}

}  // namespace

SignedIn AuthService::sign_in(const UserAccount& u) const {
  return {tokens_.issue_org_token(u.id, u.org_id, u.role), u.id, u.full_name, u.role};
}

Registered AuthService::register_org(const RegisterRequest& r) {
  NewOrganisation n;
  n.org_id = new_uuid();
  n.org_name = r.org_name;
  n.user_id = new_uuid();
  n.full_name = r.full_name;
  n.email = r.email;
  n.email_key = email_key(r.email);
  n.password_hash = hash_password(r.password);
  bool created = false;
  try {
    created = repo_.create_organisation(n, clock_.now_ms());
  } catch (const std::exception&) {
    // Two registrations of one address at once: the unique key stops the second.
    if (!repo_.find_by_email_key(n.email_key)) throw;
  }
  if (!created) throw conflict("An account with this email already exists. Please sign in.");
  spdlog::info("auth: registered organisation {}", n.org_id);

  UserAccount u;
  u.id = n.user_id;
  u.email = n.email;
  u.full_name = n.full_name;
  throttle_.record(kScopeCodeRequest, n.email_key);
  try {
    send_code(u, CodePurpose::verify_email);
  } catch (const MailError& e) {
    // The account exists; the person can ask for the code again from the next step.
    spdlog::warn("auth: verification mail for user {} failed: {}", u.id, e.what());
  }
  return {n.user_id, n.full_name, "owner"};
}

void AuthService::send_code(const UserAccount& u, CodePurpose purpose) {
  const auto code = codes_.issue(u.id, purpose);
  mailer_.send(code_message(u, purpose, code));
}

void AuthService::guard_code_request(const std::string& key) {
  if (throttle_.since_latest(kScopeCodeRequest, key, policy_.code_resend_interval_ms) >= 0) {
    throw too_many_requests("Please wait a minute before asking for another code.");
  }
  throttle_.record(kScopeCodeRequest, key);
}

void AuthService::resend_verification(const std::string& email) {
  const auto key = email_key(email);
  guard_code_request(key);
  const auto u = repo_.find_by_email_key(key);
  // Unknown and already verified addresses get the same answer as pending ones.
  if (!u || u->email_verified) return;
  try {
    send_code(*u, CodePurpose::verify_email);
  } catch (const MailError& e) {
    spdlog::warn("auth: verification mail for user {} failed: {}", u->id, e.what());
    throw unavailable("We could not send the email just now. Please try again in a few minutes.");
  }
}

void AuthService::request_password_reset(const std::string& email) {
  const auto key = email_key(email);
  guard_code_request(key);
  const auto u = repo_.find_by_email_key(key);
  if (!u) return;  // answered exactly as for a known address
  try {
    send_code(*u, CodePurpose::reset_password);
  } catch (const MailError& e) {
    spdlog::warn("auth: reset mail for user {} failed: {}", u->id, e.what());
    throw unavailable("We could not send the email just now. Please try again in a few minutes.");
  }
}

UserAccount AuthService::require_code(const std::string& email, const std::string& code,
                                      CodePurpose purpose) {
  const auto u = repo_.find_by_email_key(email_key(email));
  if (!u) throw bad_request(kBadCode);
  switch (codes_.check(u->id, purpose, code)) {
    case CodeCheck::accepted:
      return *u;
    case CodeCheck::expired:
      throw bad_request("That code has expired. Please ask for a new one.");
    case CodeCheck::exhausted:
      throw too_many_requests("Too many wrong codes. Please ask for a new one.");
    case CodeCheck::wrong:
    case CodeCheck::none:
      break;
  }
  throw bad_request(kBadCode);
}

SignedIn AuthService::verify_email(const std::string& email, const std::string& code) {
  auto u = require_code(email, code, CodePurpose::verify_email);
  repo_.mark_verified(u.id);
  check_may_sign_in(u);
  spdlog::info("auth: user {} verified their email", u.id);
  return sign_in(u);
}

void AuthService::reset_password(const std::string& email, const std::string& code,
                                 const std::string& new_password) {
  const auto u = require_code(email, code, CodePurpose::reset_password);
  // Whole seconds, as tokens carry iat in seconds: tokens issued from now on pass.
  const EpochMs valid_after = clock_.now_ms() / 1000 * 1000;
  repo_.set_password(u.id, hash_password(new_password), valid_after);
  throttle_.clear(kScopeLoginAddress, email_key(email));
  spdlog::info("auth: user {} reset their password", u.id);
}

SignedIn AuthService::desktop_login(const std::string& email, const std::string& password,
                                    const std::string& client_address) {
  const auto key = email_key(email);
  if (throttle_.count_recent(kScopeLoginAddress, key, policy_.window_ms) >=
      policy_.failures_per_address) {
    throw too_many_requests(
        "Too many failed sign-in attempts for this account. Please wait 15 minutes and try "
        "again, or reset your password.");
  }
  if (throttle_.count_recent(kScopeLoginClient, client_address, policy_.window_ms) >=
      policy_.failures_per_client) {
    throw too_many_requests(
        "Too many failed sign-in attempts from this device. Please wait 15 minutes and try "
        "again.");
  }
  const auto u = repo_.find_by_email_key(key);
  const bool ok = u ? verify_password(u->password_hash, password)
                    : (burn_password_check(password), false);
  if (!ok) {
    throttle_.record(kScopeLoginAddress, key);
    throttle_.record(kScopeLoginClient, client_address);
    throw unauthorized(kBadCredentials);
  }
  throttle_.clear(kScopeLoginAddress, key);
  if (!u->email_verified) {
    throw forbidden(
        "Please verify your email before signing in. Enter the 6-digit code we sent you.");
  }
  check_may_sign_in(*u);
  return sign_in(*u);
}

}  // namespace tandor::auth
