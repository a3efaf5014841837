/*
 * Reads and writes the users, organisations and revoked_tokens tables through the soci sessions
 * the Database hands out. find_by_email_key joins a user to its organisation, so one row gives
 * both the account and whether its organisation is active. create_organisation checks the address
 * and inserts the organisation and its owner inside one transaction. set_password and revoke_token
 * are single writes in a plain session.
 */
#include "modules/auth/repository.hpp"

#include <soci/soci.h>

#include "util/text.hpp"

namespace tandor::auth {

std::string email_key(const std::string& email) { return to_lower_ascii(trim(email)); }

std::optional<UserAccount> AuthRepository::find_by_email_key(const std::string& key) const {
  UserAccount u;
  // The flag columns are read into ints and turned into bools only once a row has been found.
  int active = 0, verified = 0, org_active = 0;
  bool found = false;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT u.id, u.org_id, u.email, u.full_name, u.password_hash, u.role, u.active, "
           "u.email_verified, o.active FROM users u JOIN organisations o ON o.id = u.org_id "
           "WHERE u.email_key = :k",
        soci::into(u.id), soci::into(u.org_id), soci::into(u.email), soci::into(u.full_name),
        soci::into(u.password_hash), soci::into(u.role), soci::into(active), soci::into(verified),
        soci::into(org_active), soci::use(key);
    // got_data is false when no row matched the key, and that becomes nullopt below.
    found = sql.got_data();
  });
  if (!found) return std::nullopt;
  u.active = active != 0;
  u.email_verified = verified != 0;
  u.org_active = org_active != 0;
  return u;
}

bool AuthRepository::create_organisation(const NewOrganisation& n, EpochMs now) const {
  const long long t = now;
  return db_.in_transaction([&](soci::session& sql) {
    long long taken = 0;
    sql << "SELECT COUNT(*) FROM users WHERE email_key = :k", soci::into(taken),
        soci::use(n.email_key);
    // The check runs in the same transaction as the inserts, and returning false before either
    // insert leaves both tables unchanged.
    if (taken > 0) return false;
    sql << "INSERT INTO organisations (id, name, timezone, clients_enabled, active, created_at) "
           "VALUES (:id, :name, 'UTC', 1, 1, :t)",
        soci::use(n.org_id), soci::use(n.org_name), soci::use(t);
    sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, "
           "active, email_verified, tokens_valid_after, created_at) "
           "VALUES (:id, :org, :email, :key, :name, :hash, 'owner', 1, 0, 0, :t)",
        soci::use(n.user_id), soci::use(n.org_id), soci::use(n.email), soci::use(n.email_key),
        soci::use(n.full_name), soci::use(n.password_hash), soci::use(t);
    return true;
  });
}

void AuthRepository::set_password(const std::string& user_id, const std::string& hash,
                                  EpochMs tokens_valid_after) const {
  const long long t = tokens_valid_after;
  db_.with_session([&](soci::session& sql) {
    // email_verified is set as well, because entering a reset code proves the address the code was
    // mailed to.
    sql << "UPDATE users SET password_hash = :h, tokens_valid_after = :t, email_verified = 1 "
           "WHERE id = :id",
        soci::use(hash), soci::use(t), soci::use(user_id);
  });
}

void AuthRepository::revoke_token(const std::string& jti, EpochMs expires_at, EpochMs now) const {
  const long long until = expires_at;
  const long long t = now;
  db_.with_session([&](soci::session& sql) {
    // ON CONFLICT DO NOTHING means a second sign-out with the same jti leaves the existing row as
    // it is instead of failing.
    sql << "INSERT INTO revoked_tokens (jti, expires_at) VALUES (:j, :e) "
           "ON CONFLICT (jti) DO NOTHING",
        soci::use(jti), soci::use(until);
    // Each revocation also prunes entries whose expiry lies before now, so the table does not grow
    // with every sign-out.
    sql << "DELETE FROM revoked_tokens WHERE expires_at < :t", soci::use(t);
  });
}

}  // namespace tandor::auth
