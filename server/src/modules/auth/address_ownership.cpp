// Address ownership in the sign-up and code flows of AuthService: the person
// who enters a code mailed to an address owns it. A login an organisation made
// for an address may sign in at once, but until its owner enters such a code
// it cannot hold the address against that person's own sign-up.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "modules/auth/address_ownership_repository.hpp"
#include "modules/auth/service.hpp"
#include "util/ids.hpp"

namespace tandor::auth {

namespace {

// How long a waiting sign-up can still have its code mailed again.
constexpr EpochMs kPendingRegistrationMs = 24LL * 60 * 60 * 1000;

MailMessage registration_code_message(const PendingRegistration& p, const std::string& code) {
  return {p.email, "Your Tandor Scheduling verification code",
          fmt::format(
              "Hello {},\n\nYour verification code is {}.\n\nEnter it in Tandor Scheduling to "
              "create the organisation {}. It expires in 15 minutes.\n\nAn organisation has "
              "already set up a login for this address. Entering the code makes the address "
              "yours: you sign in with the password you chose when signing up, staff "
              "memberships of that login stay with you, and an office login that organisation "
              "made for this address is closed.\n\nIf you did not ask for this, ignore this "
              "email: nothing changes without the code.\n",
              p.full_name, code, p.org_name)};
}

}  // namespace

std::optional<Registered> AuthService::register_over_unproven_login(const NewOrganisation& n) {
  AddressOwnershipRepository owners(repo_.database());
  const auto holder = owners.claimable_holder(n.email_key);
  if (!holder) return std::nullopt;
  guard_code_request(n.email_key);
  PendingRegistration p;
  p.holder_id = *holder;
  p.new_user_id = new_uuid();
  p.email = n.email;
  p.org_name = n.org_name;
  p.full_name = n.full_name;
  p.password_hash = n.password_hash;
  p.created_at = clock_.now_ms();
  // The latest sign-up wins: its code replaces the earlier one.
  owners.save_pending(p);
  spdlog::info("auth: sign-up for account {} waits for a code held by login {}", p.new_user_id,
               p.holder_id);
  try {
    mailer_.send(registration_code_message(p, codes_.issue(p.holder_id, CodePurpose::verify_email)));
  } catch (const MailError& e) {
    // As for a new account: the person can ask for the code again.
    spdlog::warn("auth: verification mail for login {} failed: {}", p.holder_id, e.what());
  }
  return Registered{p.new_user_id, p.full_name, "owner"};
}

bool AuthService::resend_registration_code(const UserAccount& holder) {
  AddressOwnershipRepository owners(repo_.database());
  const auto p = owners.pending_for(holder.id, clock_.now_ms() - kPendingRegistrationMs);
  if (!p) return false;
  try {
    mailer_.send(registration_code_message(*p, codes_.issue(holder.id, CodePurpose::verify_email)));
  } catch (const MailError& e) {
    spdlog::warn("auth: verification mail for login {} failed: {}", holder.id, e.what());
    throw unavailable("We could not send the email just now. Please try again in a few minutes.");
  }
  return true;
}

std::optional<SignedIn> AuthService::complete_registration(const UserAccount& holder) {
  AddressOwnershipRepository owners(repo_.database());
  const auto owner = owners.complete(holder.id, clock_.now_ms());
  if (!owner) return std::nullopt;
  spdlog::info("auth: registered organisation {}; its owner {} took the address of login {}",
               owner->org_id, owner->id, holder.id);
  return sign_in(*owner);
}

void AuthService::record_address_proven(const std::string& user_id) {
  AddressOwnershipRepository(repo_.database()).mark_proven(user_id, clock_.now_ms());
}

}  // namespace tandor::auth
