/*
 * Stores the steps of claiming an address held by a login that never proved it. It finds such a
 * login, keeps one pending sign-up per holder, reads that sign-up back within a cut-off, and
 * completes it. Completing creates the organisation and its owner, moves the address and the
 * holder's links to the owner, and retires the holder. complete and mark_proven both delete the
 * holder's pending row, so either one ends a waiting sign-up.
 */
#include "modules/auth/address_ownership_repository.hpp"

#include <soci/soci.h>

#include "util/ids.hpp"

namespace tandor::auth {

namespace {

// The key a login keeps once its address has moved to another account. It
// holds no "@", so no address ever matches it, and the id keeps it unique.
std::string released_key(const std::string& user_id) { return "released:" + user_id; }

}  // namespace

std::optional<std::string> AddressOwnershipRepository::claimable_holder(
    const std::string& email_key) const {
  std::string id, role;
  int proven = 1;
  const bool found = db_.with_session([&](soci::session& sql) {
    sql << "SELECT id, role, email_proven FROM users WHERE email_key = :k", soci::into(id),
        soci::into(role), soci::into(proven), soci::use(email_key);
    return sql.got_data();
  });
  // Claimable only when a login exists for the key, has not proven its address, and is not an
  // owner.
  if (!found || proven != 0 || role == "owner") return std::nullopt;
  return id;
}

void AddressOwnershipRepository::save_pending(const PendingRegistration& p) const {
  const long long t = p.created_at;
  // Deleting and inserting in one transaction keeps at most one pending row per holder.
  db_.in_transaction([&](soci::session& sql) {
    sql << "DELETE FROM pending_registrations WHERE user_id = :u", soci::use(p.holder_id);
    sql << "INSERT INTO pending_registrations (user_id, new_user_id, email, org_name, full_name, "
           "password_hash, created_at) VALUES (:u, :n, :e, :o, :f, :h, :t)",
        soci::use(p.holder_id), soci::use(p.new_user_id), soci::use(p.email),
        soci::use(p.org_name), soci::use(p.full_name), soci::use(p.password_hash), soci::use(t);
  });
}

std::optional<PendingRegistration> AddressOwnershipRepository::pending_for(
    const std::string& holder_id, EpochMs not_before) const {
  PendingRegistration p;
  long long created = 0;
  // Rows created before not_before are treated as absent.
  const long long since = not_before;
  const bool found = db_.with_session([&](soci::session& sql) {
    sql << "SELECT new_user_id, email, org_name, full_name, password_hash, created_at "
           "FROM pending_registrations WHERE user_id = :u AND created_at >= :since",
        soci::into(p.new_user_id), soci::into(p.email), soci::into(p.org_name),
        soci::into(p.full_name), soci::into(p.password_hash), soci::into(created),
        soci::use(holder_id), soci::use(since);
    return sql.got_data();
  });
  if (!found) return std::nullopt;
  p.holder_id = holder_id;
  p.created_at = created;
  return p;
}

std::optional<UserAccount> AddressOwnershipRepository::complete(const std::string& holder_id,
                                                                EpochMs now) const {
  const long long t = now;
  return db_.in_transaction([&](soci::session& sql) -> std::optional<UserAccount> {
    PendingRegistration p;
    std::string key;
    int proven = 1;
    sql << "SELECT r.new_user_id, r.email, r.org_name, r.full_name, r.password_hash, "
           "u.email_key, u.email_proven FROM pending_registrations r "
           "JOIN users u ON u.id = r.user_id WHERE r.user_id = :u",
        soci::into(p.new_user_id), soci::into(p.email), soci::into(p.org_name),
        soci::into(p.full_name), soci::into(p.password_hash), soci::into(key),
        soci::into(proven), soci::use(holder_id);
    if (!sql.got_data()) return std::nullopt;
    // The pending row is deleted before the proven check, so a holder that proved its address in
    // the meantime loses the waiting sign-up and gets nullopt.
    sql << "DELETE FROM pending_registrations WHERE user_id = :u", soci::use(holder_id);
    if (proven != 0) return std::nullopt;

    const auto org_id = new_uuid();
    // The holder's email_key is replaced with this key before the new owner is inserted, so the
    // owner can take the original key without clashing with it.
    const auto released = released_key(holder_id);
    // The new organisation starts in UTC, with clients enabled and active.
    sql << "INSERT INTO organisations (id, name, timezone, clients_enabled, active, created_at) "
           "VALUES (:id, :name, 'UTC', 1, 1, :t)",
        soci::use(org_id), soci::use(p.org_name), soci::use(t);
    // The old login stays a record of its organisation; its tokens die with it.
    sql << "UPDATE users SET email_key = :released, active = 0, tokens_valid_after = :t "
           "WHERE id = :u",
        soci::use(released), soci::use(t), soci::use(holder_id);
    // The owner receives the key read from the holder's row, is proven as of t, and has
    // tokens_valid_after 0; t is bound twice because :t and :t2 are separate placeholders.
    sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, "
           "location_id, active, email_verified, email_proven, email_proven_at, "
           "tokens_valid_after, created_at) "
           "VALUES (:id, :org, :email, :key, :name, :hash, 'owner', NULL, 1, 1, 1, :t, 0, :t2)",
        soci::use(p.new_user_id), soci::use(org_id), soci::use(p.email), soci::use(key),
        soci::use(p.full_name), soci::use(p.password_hash), soci::use(t), soci::use(t);
    // Staff links and invitations were made for the address: they follow it.
    sql << "UPDATE staff SET user_id = :n, updated_at = :t WHERE user_id = :u",
        soci::use(p.new_user_id), soci::use(t), soci::use(holder_id);
    // Only invites that are not yet accepted move to the new owner.
    sql << "UPDATE org_invites SET user_id = :n WHERE user_id = :u AND accepted_at IS NULL",
        soci::use(p.new_user_id), soci::use(holder_id);
    // Codes issued to the old login are removed, so none of them can be used after the move.
    sql << "DELETE FROM one_time_codes WHERE user_id = :u", soci::use(holder_id);

    // Only the fields set here are filled in; the rest keep their default values.
    UserAccount owner;
    owner.id = p.new_user_id;
    owner.org_id = org_id;
    owner.email = p.email;
    owner.full_name = p.full_name;
    owner.password_hash = p.password_hash;
    owner.role = "owner";
    owner.email_verified = true;
    return owner;
  });
}

void AddressOwnershipRepository::mark_proven(const std::string& user_id, EpochMs now) const {
  const long long t = now;
  db_.in_transaction([&](soci::session& sql) {
    // COALESCE keeps the time of the first proof when an address is proven again.
    sql << "UPDATE users SET email_verified = 1, email_proven = 1, "
           "email_proven_at = COALESCE(email_proven_at, :t) WHERE id = :id",
        soci::use(t), soci::use(user_id);
    sql << "DELETE FROM pending_registrations WHERE user_id = :u", soci::use(user_id);
  });
}

}  // namespace tandor::auth
