/*
 * Carries out the auth flows of organisation users on top of AuthRepository, one-time codes,
 * tokens, the throttle and the mailer. Each public method first takes its throttle counts, then
 * looks up the account by e-mail key, and only after that hashes, checks a code or sends mail.
 * Flows that take a code share require_code, which counts each attempt against the daily
 * wrong-code caps and refunds the count when the code is accepted. Sign-up, resend and
 * verification hand over to the address-ownership helpers when an unproven login already holds the
 * address. Resend, reset requests and sign-in answer unknown addresses the same way as known ones.
 */
#include "modules/auth/service.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "auth/password.hpp"
#include "auth/roles.hpp"
#include "auth/sign_in_throttle.hpp"
#include "http/api_error.hpp"
#include "modules/auth/address_ownership_repository.hpp"
#include "util/ids.hpp"

namespace tandor::auth {

namespace {

constexpr const char* kBadCredentials = "Invalid email or password.";
constexpr const char* kBadCode =
    "That code is not valid. Check the latest email we sent, or ask for a new code.";
constexpr const char* kAddressTaken = "An account with this email already exists. Please sign in.";

// Throttle scopes; subjects are e-mail keys, client addresses or kEveryClient.
constexpr const char* kScopeCodeRequest = "code_request";        // per address
constexpr const char* kScopeCodeMailClient = "code_mail_client";  // per client
constexpr const char* kScopeCodeMailAll = "code_mail_all";
constexpr const char* kScopeSignUpClient = "sign_up_client";
constexpr const char* kScopeSignUpAll = "sign_up_all";
constexpr const char* kScopeWrongCodeAddress = "wrong_code_address";
constexpr const char* kScopeWrongCodeClient = "wrong_code_client";

constexpr const char* kWaitForCode = "Please wait a minute before asking for another code.";
constexpr const char* kTooManyCodeMails =
    "Too many codes were asked for from this device. Please try again later.";
constexpr const char* kCodeMailsBusy =
    "We are sending too many codes just now. Please try again later.";
constexpr const char* kTooManySignUps =
    "Too many accounts were created from this device. Please try again later.";
constexpr const char* kSignUpsBusy =
    "We are receiving too many sign-ups just now. Please try again later.";
constexpr const char* kWrongCodesForAddress =
    "Too many wrong codes were entered for this address today. Please try again tomorrow.";
constexpr const char* kWrongCodesFromClient =
    "Too many wrong codes were entered from this device today. Please try again tomorrow.";

// Both messages go to the stored address and name. Any purpose other than verify_email gets the
// reset wording.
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
  // The order decides the message: a suspended organisation is reported before a deactivated
  // account, and both before a role that belongs to the staff app.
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

// Example: for an address held by an unverified login an organisation made, the pre-check lets the
// request through because claimable_holder returns that login's id. create_organisation then
// returns false because the address has a row. register_over_unproven_login stores the waiting
// sign-up and answers it instead of 409.
Registered AuthService::register_org(const RegisterRequest& r, const std::string& client_address) {
  // Cheap refusals first: the limits, then an address already taken. Every
  // attempt counts, also one refused as taken (so sign-up cannot probe
  // addresses faster) or for want of hashing capacity (so a flood meets 429).
  take_or_refuse(
      throttle_,
      {limit_check(kScopeSignUpClient, client_address, limits_.sign_ups_per_client,
                   kTooManySignUps),
       limit_check(kScopeSignUpAll, kEveryClient, limits_.sign_ups_overall, kSignUpsBusy)})
      .keep();
  NewOrganisation n;
  n.org_id = new_uuid();
  n.org_name = r.org_name;
  n.user_id = new_uuid();
  n.full_name = r.full_name;
  n.email = r.email;
  n.email_key = email_key(r.email);
  // The address counts as taken only when an account exists and cannot be claimed. A claimable
  // holder falls through to the insert, whose false result routes to the waiting sign-up.
  if (repo_.find_by_email_key(n.email_key) &&
      !AddressOwnershipRepository(repo_.database()).claimable_holder(n.email_key)) {
    throw conflict(kAddressTaken);
  }
  // Hashing, the costly step, runs only after the limits and the taken check have passed.
  n.password_hash = hash_password(r.password);
  bool created = false;
  try {
    // If the insert throws but the address now has an account, created stays false and the request
    // goes the same way as a refused insert. Any other failure is rethrown.
    created = repo_.create_organisation(n, clock_.now_ms());
  } catch (const std::exception&) {
    // Two registrations of one address at once: the unique key stops the second.
    if (!repo_.find_by_email_key(n.email_key)) throw;
  }
  if (!created) {
    if (auto waiting = register_over_unproven_login(n)) return *waiting;
    throw conflict(kAddressTaken);
  }
  spdlog::info("auth: registered organisation {}", n.org_id);

  UserAccount u;
  u.id = n.user_id;
  u.email = n.email;
  u.full_name = n.full_name;
  // Recording the first code against the per-address scope makes the per-address limit refuse an
  // immediate resend, as if this code had been asked for.
  throttle_.record(kScopeCodeRequest, n.email_key);
  try {
    // u carries only what send_code reads: the id for the code, and the address and name for the
    // message.
    send_code(u, CodePurpose::verify_email);
  } catch (const MailError& e) {
    // The account exists; the person can ask for the code again from the next step.
    spdlog::warn("auth: verification mail for user {} failed: {}", u.id, e.what());
  }
  // The role is the literal "owner", the role create_organisation inserts.
  return {n.user_id, n.full_name, "owner"};
}

void AuthService::send_code(const UserAccount& u, CodePurpose purpose) {
  // The code is issued before sending, so a MailError reaches the caller only after a code has
  // been issued.
  const auto code = codes_.issue(u.id, purpose);
  mailer_.send(code_message(u, purpose, code));
}

void AuthService::guard_code_request(const std::string& key) {
  take_or_refuse(throttle_, {limit_check(kScopeCodeRequest, key, limits_.code_mails_per_address,
                                         kWaitForCode)})
      .keep();
}

// Counted whether or not the address has an account, so the answer never tells.
void AuthService::guard_code_mail(const std::string& key, const std::string& client_address) {
  // All three counts go through one take_or_refuse. keep() leaves them counted whether or not the
  // address turns out to have an account.
  take_or_refuse(
      throttle_,
      {limit_check(kScopeCodeRequest, key, limits_.code_mails_per_address, kWaitForCode),
       limit_check(kScopeCodeMailClient, client_address, limits_.code_mails_per_client,
                   kTooManyCodeMails),
       limit_check(kScopeCodeMailAll, kEveryClient, limits_.code_mails_overall, kCodeMailsBusy)})
      .keep();
}

void AuthService::resend_verification(const std::string& email,
                                      const std::string& client_address) {
  const auto key = email_key(email);
  guard_code_mail(key, client_address);
  const auto u = repo_.find_by_email_key(key);
  // A waiting sign-up over this login comes first: its code is mailed instead of the login's own
  // verification code.
  if (u && resend_registration_code(*u)) return;
  // Unknown and already verified addresses get the same answer as pending ones.
  if (!u || u->email_verified) return;
  try {
    send_code(*u, CodePurpose::verify_email);
  } catch (const MailError& e) {
    spdlog::warn("auth: verification mail for user {} failed: {}", u->id, e.what());
    // A failed mail for a real pending account is reported as 503 so the person tries again. The
    // counts already taken stay.
    throw unavailable("We could not send the email just now. Please try again in a few minutes.");
  }
}

void AuthService::request_password_reset(const std::string& email,
                                         const std::string& client_address) {
  const auto key = email_key(email);
  guard_code_mail(key, client_address);
  const auto u = repo_.find_by_email_key(key);
  if (!u) return;  // answered exactly as for a known address
  try {
    send_code(*u, CodePurpose::reset_password);
  } catch (const MailError& e) {
    spdlog::warn("auth: reset mail for user {} failed: {}", u->id, e.what());
    throw unavailable("We could not send the email just now. Please try again in a few minutes.");
  }
}

// The caps count by address rather than account, so an unknown address is
// answered and counted exactly like a known one.
template <class BeforeCheck>
UserAccount AuthService::require_code(const std::string& email, const std::string& code,
                                      CodePurpose purpose, const std::string& client_address,
                                      BeforeCheck&& before_check) {
  const auto key = email_key(email);
  // The tickets are held until the outcome is known: refunded when the code is accepted, kept on
  // every refusal.
  auto tickets = take_or_refuse(
      throttle_, {limit_check(kScopeWrongCodeAddress, key, limits_.wrong_codes_per_address,
                              kWrongCodesForAddress),
                  limit_check(kScopeWrongCodeClient, client_address,
                              limits_.wrong_codes_per_client, kWrongCodesFromClient)});
  before_check();  // may throw before anything counts (503): the events go back
  const auto u = repo_.find_by_email_key(key);
  // With no account the result is none, which falls to the default branch and gets the same
  // kBadCode message as a wrong code.
  const auto result = u ? codes_.check(u->id, purpose, code) : CodeCheck::none;
  if (result == CodeCheck::accepted) {
    tickets.refund();
    return *u;
  }
  tickets.keep();
  // expired and exhausted each get their own message and status. A wrong code, none and any other
  // result share kBadCode.
  switch (result) {
    case CodeCheck::expired:
      throw bad_request("That code has expired. Please ask for a new one.");
    case CodeCheck::exhausted:
      throw too_many_requests("Too many wrong codes. Please ask for a new one.");
    default:
      throw bad_request(kBadCode);
  }
}

SignedIn AuthService::verify_email(const std::string& email, const std::string& code,
                                   const std::string& client_address) {
  auto u = require_code(email, code, CodePurpose::verify_email, client_address, [] {});
  // A waiting sign-up over this login is completed first and signs in its new owner account. Only
  // without one is the login itself marked proven and signed in.
  if (auto registered = complete_registration(u)) return *registered;
  record_address_proven(u.id);
  // The address is recorded as proven before this check, so it stays proven even when the account
  // is then refused for suspension, deactivation or role.
  check_may_sign_in(u);
  spdlog::info("auth: user {} verified their email", u.id);
  return sign_in(u);
}

void AuthService::reset_password(const std::string& email, const std::string& code,
                                 const std::string& new_password,
                                 const std::string& client_address) {
  // Hashed before the code is used up, so that a busy moment (503) costs the
  // person no code.
  std::string hash;
  const auto u = require_code(email, code, CodePurpose::reset_password, client_address,
                              [&] { hash = hash_password(new_password); });
  // Tokens issued up to now are refused from here on, so sessions started with the old password
  // end.
  repo_.set_password(u.id, hash, revoke_tokens_issued_until_now(clock_));
  record_address_proven(u.id);
  // A successful reset clears the sign-in throttle count for this address, so earlier wrong
  // passwords stop counting against it.
  throttle_.clear(kLoginAddressScope, email_key(email));
  spdlog::info("auth: user {} reset their password", u.id);
}

SignedIn AuthService::desktop_login(const std::string& email, const std::string& password,
                                    const std::string& client_address) {
  const auto key = email_key(email);
  SignInAttempt attempt(throttle_, limits_, kAccountSignIn, key, client_address);
  const auto u = repo_.find_by_email_key(key);
  // For an unknown address the comma expression runs burn_password_check on the given password and
  // then yields false, so both cases reach the same unauthorized reply.
  const bool ok = u ? verify_password(u->password_hash, password)
                    : (burn_password_check(password), false);
  if (!ok) {
    attempt.failed();
    throw unauthorized(kBadCredentials);
  }
  // The attempt counts as a success once the password matches. The refusals that follow are shown
  // only to someone who knows the password.
  attempt.succeeded();
  if (!u->email_verified) {
    throw forbidden(
        "Please verify your email before signing in. Enter the 6-digit code we sent you.");
  }
  check_may_sign_in(*u);
  return sign_in(*u);
}

void AuthService::sign_out(const std::string& token, const char* audience) {
  const auto r = tokens_.verify(token, audience);
  if (!r.token) return;  // authenticated just before; nothing to revoke otherwise
  const auto& claims = r.token->payload;
  // exp is in seconds and is multiplied by 1000 to match the millisecond clock; for example, exp
  // 1000 becomes 1000000.
  repo_.revoke_token(claims["jti"].get<std::string>(), claims["exp"].get<long long>() * 1000,
                     clock_.now_ms());
  spdlog::info("auth: account {} signed out", claims["sub"].get<std::string>());
}

}  // namespace tandor::auth
