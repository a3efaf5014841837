/*
 * Manages the sign-in accounts tied to an organisation's staff records. provision creates a new
 * staff-role account and links it to the staff row. invite records a pending invitation to an
 * account that already exists. reset_password sets a password only on a login this organisation
 * made whose address is still unproven. pending_invites lists unaccepted invitations and
 * revoke_invite deletes one. Every lookup by address goes through email_key, and each
 * account-changing path checks the staff row through staff_login, which turns an unknown staff id
 * into a 404.
 */
#include "modules/staff/logins.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include "auth/password.hpp"
#include "auth/sign_in_scopes.hpp"
#include "auth/tokens.hpp"
#include "http/api_error.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::staff {

namespace {

constexpr const char* kEmailTaken =
    "An account with this email already exists. Use “Invite existing user” to add them instead.";
constexpr const char* kHasLogin = "This staff member already has a login.";
constexpr const char* kStaffNotFound = "That staff member was not found.";
constexpr const char* kUnprovenAddress =
    "The owner of that address has not confirmed it yet, so it cannot receive invitations. Ask "
    "them to confirm it by requesting a password reset code on the sign-in page, then invite "
    "them again.";

std::string email_key(const std::string& email) { return to_lower_ascii(trim(email)); }

long long accounts_with_key(soci::session& sql, const std::string& key) {
  long long n = 0;
  sql << "SELECT COUNT(*) FROM users WHERE email_key = :k", soci::into(n), soci::use(key);
  return n;
}

// The staff member's login, or throws 404 when the organisation has no such staff.
std::optional<std::string> staff_login(soci::session& sql, const std::string& org_id,
                                       const std::string& staff_id) {
  std::string user_id;
  soci::indicator ind = soci::i_null;
  sql << "SELECT user_id FROM staff WHERE org_id = :org AND id = :id", soci::into(user_id, ind),
      soci::use(org_id), soci::use(staff_id);
  if (!sql.got_data()) throw not_found(kStaffNotFound);
  // A staff row whose user_id is NULL has no login; the indicator, not the string, tells this case
  // apart from an empty id.
  if (ind != soci::i_ok) return std::nullopt;
  return user_id;
}

}  // namespace

void LoginService::provision(const std::string& org_id, const std::string& staff_id,
                             const std::string& email, const std::string& password) const {
  const auto key = email_key(email);
  const auto address = trim(email);
  // Cheap refusals before the slow hash.
  db_.with_session([&](soci::session& sql) {
    // staff_login throws 404 for an unknown staff id, so that error comes before either conflict
    // check.
    if (staff_login(sql, org_id, staff_id)) throw conflict(kHasLogin);
    if (accounts_with_key(sql, key)) throw conflict(kEmailTaken);
  });
  // The hash runs between the two database calls, so no session or transaction is held while it is
  // computed.
  const auto hash = hash_password(password);
  const auto user_id = new_uuid();
  const long long now = clock_.now_ms();
  try {
    db_.in_transaction([&](soci::session& sql) {
      // Checked again inside the transaction, because another request may have linked this staff
      // member or taken the address while the hash was being computed.
      if (staff_login(sql, org_id, staff_id)) throw conflict(kHasLogin);
      if (accounts_with_key(sql, key)) throw conflict(kEmailTaken);
      std::string full_name;
      // The staff row is known to exist here, since staff_login found it earlier in this same
      // transaction.
      sql << "SELECT full_name FROM staff WHERE org_id = :org AND id = :id",
          soci::into(full_name), soci::use(org_id), soci::use(staff_id);
      // Made by the organisation, so it may sign in at once (verified), but the
      // address stays unproven until its owner enters a code mailed to it.
      sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, "
             "location_id, active, email_verified, email_proven, tokens_valid_after, created_at) "
             "VALUES (:id, :org, :email, :key, :name, :hash, 'staff', NULL, 1, 1, 0, 0, :t)",
          soci::use(user_id), soci::use(org_id), soci::use(address), soci::use(key),
          soci::use(full_name), soci::use(hash), soci::use(now);
      // Both statements use the same now, so the account's created_at matches the staff row's
      // updated_at.
      sql << "UPDATE staff SET user_id = :user, updated_at = :t WHERE org_id = :org AND id = :id",
          soci::use(user_id), soci::use(now), soci::use(org_id), soci::use(staff_id);
    });
  } catch (const ApiError&) {
    // Refusals raised inside the transaction pass through unchanged.
    throw;
  } catch (const std::exception&) {
    // Two accounts for one address at once: the unique key stops the second.
    const bool taken =
        db_.with_session([&](soci::session& sql) { return accounts_with_key(sql, key) > 0; });
    // The key is counted again in a fresh session: if an account with it now exists, the failure
    // becomes the same 409 as the early check; otherwise the original error propagates.
    if (taken) throw conflict(kEmailTaken);
    throw;
  }
  spdlog::info("staff: login {} provisioned for staff {}", user_id, staff_id);
}

bool LoginService::invite(const std::string& org_id, const std::string& staff_id,
                          const std::string& email) const {
  const auto key = email_key(email);
  const auto address = trim(email);
  const long long now = clock_.now_ms();
  const auto invite_id = new_uuid();
  return db_.in_transaction([&](soci::session& sql) {
    if (staff_login(sql, org_id, staff_id)) throw conflict(kHasLogin);
    std::string user_id, user_org;
    int proven = 0;
    sql << "SELECT id, org_id, email_proven FROM users WHERE email_key = :k", soci::into(user_id),
        soci::into(user_org), soci::into(proven), soci::use(key);
    // false means no account has this address, and nothing has been written.
    if (!sql.got_data()) return false;
    // Until its owner proves the address, a login works only inside the
    // organisation that made it: another organisation's invitation would reach
    // whoever that organisation gave the password to.
    if (!proven && user_org != org_id) throw conflict(kUnprovenAddress);
    long long linked = 0;
    sql << "SELECT COUNT(*) FROM staff WHERE org_id = :org AND user_id = :user",
        soci::into(linked), soci::use(org_id), soci::use(user_id);
    // Refused when the account is already linked to any staff record of this organisation, so one
    // account maps to at most one of its staff.
    if (linked) {
      throw conflict("That account is already linked to a staff member of this organisation.");
    }
    // Any earlier unaccepted invitation for this staff member is dropped first, so re-inviting
    // replaces the pending invitation instead of adding a second one.
    sql << "DELETE FROM org_invites WHERE org_id = :org AND staff_id = :staff "
           "AND accepted_at IS NULL",
        soci::use(org_id), soci::use(staff_id);
    sql << "INSERT INTO org_invites (id, org_id, staff_id, email, email_key, role, user_id, "
           "created_at, accepted_at) "
           "VALUES (:id, :org, :staff, :email, :key, 'staff', :user, :t, NULL)",
        soci::use(invite_id), soci::use(org_id), soci::use(staff_id), soci::use(address),
        soci::use(key), soci::use(user_id), soci::use(now);
    spdlog::info("staff: invitation {} for staff {} to account {}", invite_id, staff_id, user_id);
    return true;
  });
}

void LoginService::reset_password(const std::string& org_id, const std::string& staff_id,
                                  const std::string& new_password) const {
  // Filled from the users row below, and used at the end to clear the sign-in throttle.
  std::string login_key;
  const auto user_id = db_.with_session([&](soci::session& sql) {
    const auto login = staff_login(sql, org_id, staff_id);
    if (!login) throw conflict("This staff member has no login yet.");
    std::string user_org, role;
    int proven = 0;
    sql << "SELECT org_id, role, email_key, email_proven FROM users WHERE id = :id",
        soci::into(user_org), soci::into(role), soci::into(login_key), soci::into(proven),
        soci::use(*login);
    // Only a login this organisation made: an account that joined through an
    // invitation is someone's own (perhaps another organisation's owner).
    if (!sql.got_data() || user_org != org_id || role != "staff") {
      throw forbidden("This login belongs to an account that manages its own password.");
    }
    // Whoever entered a code mailed to the address owns the login now.
    if (proven) {
      throw forbidden(
          "The owner of this login has confirmed their email address and now manages their own "
          "password.");
    }
    return *login;
  });
  // Hashed after the session closes, so the slow hash holds no connection.
  const auto hash = hash_password(new_password);
  // Tokens issued until now are refused; those issued from now on pass.
  const long long valid_after = revoke_tokens_issued_until_now(clock_);
  // The password and the token cutoff change in one statement, so there is no moment when the new
  // password exists while old tokens still pass.
  db_.with_session([&](soci::session& sql) {
    sql << "UPDATE users SET password_hash = :hash, tokens_valid_after = :t WHERE id = :id",
        soci::use(hash), soci::use(valid_after), soci::use(user_id);
  });
  // The throttle is cleared by the login's own email_key, read from the users row, not by any
  // address the caller supplied.
  throttle_.clear(kLoginAddressScope, login_key);
  spdlog::info("staff: password of login {} reset for staff {}", user_id, staff_id);
}

std::vector<OrgInvite> LoginService::pending_invites(const std::string& org_id) const {
  std::vector<OrgInvite> out;
  db_.with_session([&](soci::session& sql) {
    std::string id, staff_id, email;
    soci::indicator staff_ind{};
    // Ordered by creation time, with id as the tiebreak, so the list order is stable; staff_id may
    // be NULL and is tracked through staff_ind.
    soci::statement st =
        (sql.prepare << "SELECT id, staff_id, email FROM org_invites "
                        "WHERE org_id = :org AND accepted_at IS NULL ORDER BY created_at, id",
         soci::into(id), soci::into(staff_id, staff_ind), soci::into(email), soci::use(org_id));
    st.execute();
    while (st.fetch()) {
      out.push_back({id, staff_ind == soci::i_ok ? std::optional(staff_id) : std::nullopt, email});
    }
  });
  return out;
}

bool LoginService::revoke_invite(const std::string& org_id, const std::string& id) const {
  return db_.with_session([&](soci::session& sql) {
    soci::statement st =
        (sql.prepare << "DELETE FROM org_invites WHERE org_id = :org AND id = :id "
                        "AND accepted_at IS NULL",
         soci::use(org_id), soci::use(id));
    st.execute(true);
    // true only when a pending invitation of this organisation was deleted; an accepted, unknown
    // or other-organisation id gives false.
    return st.get_affected_rows() > 0;
  });
}

}  // namespace tandor::staff
