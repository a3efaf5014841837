/*
 * Implements staff sign-in and the account's session, invitation list and acceptance on top of
 * StaffAppRepository. Sign-in normalises the address into the lookup key and counts the attempt
 * against the shared throttle. It then checks the password, the verified flag and the active flag
 * before building the session and issuing a token. accept maps each repository outcome to an API
 * error or, on success, to the refreshed session.
 */
#include "modules/staff_app/service.hpp"

#include <spdlog/spdlog.h>

#include "auth/password.hpp"
#include "auth/sign_in_throttle.hpp"
#include "http/api_error.hpp"
#include "util/text.hpp"

namespace tandor::staff_app {

namespace {

constexpr const char* kBadCredentials = "Invalid email or password.";

}  // namespace

StaffSession StaffAppService::login(const std::string& email, const std::string& password,
                                    const std::string& client_address) const {
  const auto key = to_lower_ascii(trim(email));
  SignInAttempt attempt(throttle_, policy_, kAccountSignIn, key, client_address);
  const auto account = repo_.find_by_email_key(key);
  // An unknown address costs the same effort as a real check.
  const bool ok = account ? verify_password(account->password_hash, password)
                          : (burn_password_check(password), false);
  if (!ok) {
    attempt.failed();
    throw unauthorized(kBadCredentials);
  }
  // The attempt is marked succeeded as soon as the password matches. The verified and active
  // refusals below come after that.
  attempt.succeeded();
  if (!account->email_verified) {
    throw forbidden("Please verify your email before signing in.");
  }
  if (!account->active) throw forbidden("This account has been deactivated.");

  StaffSession s;
  s.user = {account->id, account->full_name, account->email};
  s.memberships = repo_.memberships(account->id);
  // Only the count of pending invitations is kept. An account with no membership but at least one
  // invitation may still sign in, so it can accept that invitation.
  s.pending_invites = repo_.pending_invites(account->id).size();
  if (s.memberships.empty() && s.pending_invites == 0) {
    throw forbidden("This account is not a staff member of any organisation.");
  }
  s.token = tokens_.issue_staff_token(account->id);
  spdlog::info("staff app: account {} signed in", account->id);
  return s;
}

StaffSession StaffAppService::me(const StaffPrincipal& who) const {
  StaffSession s;
  s.user = who;
  s.memberships = repo_.memberships(who.user_id);
  s.pending_invites = repo_.pending_invites(who.user_id).size();
  return s;
}

std::vector<PendingInvite> StaffAppService::invites(const StaffPrincipal& who) const {
  return repo_.pending_invites(who.user_id);
}

StaffSession StaffAppService::accept(const StaffPrincipal& who, const std::string& invite_id) const {
  switch (repo_.accept(who.user_id, invite_id, clock_.now_ms())) {
    case AcceptResult::accepted:
      spdlog::info("staff app: account {} accepted invitation {}", who.user_id, invite_id);
      // Answers with the refreshed session so the client sees the new membership at once.
      return me(who);
    case AcceptResult::not_found:
      throw not_found("That invitation was not found.");
    case AcceptResult::staff_has_login:
      throw conflict("This staff record is already linked to another login.");
    case AcceptResult::already_member:
      throw conflict("You are already a staff member of this organisation.");
    case AcceptResult::address_unproven:
      throw forbidden(
          "Please confirm your email address before joining another organisation: use "
          "“Forgot password?” to get a code by email and set your own password.");
  }
  // Reached only for a result that matches no case above.
  throw not_found("That invitation was not found.");
}

}  // namespace tandor::staff_app
