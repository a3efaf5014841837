/*
 * Reads and writes the staff-side tables through the shared Database: the sign-in lookup by
 * normalised address key, the account's memberships and pending invitations, and accepting one
 * invitation. Each read runs in a plain session. accept runs every check and both updates in one
 * transaction, so any refusal writes nothing. The membership and invitation queries apply the same
 * rule as require_membership: an account whose address is unproven sees only rows of the
 * organisation on its user row.
 */
#include "modules/staff_app/repository.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "modules/catalog/name_order.hpp"

namespace tandor::staff_app {

std::optional<Account> StaffAppRepository::find_by_email_key(const std::string& key) const {
  std::optional<Account> out;
  db_.with_session([&](soci::session& sql) {
    Account a;
    // The flags are read as integers and turned into bools only after the row is known to exist.
    int active = 0, verified = 0;
    sql << "SELECT id, full_name, email, password_hash, active, email_verified FROM users "
           "WHERE email_key = :k",
        soci::into(a.id), soci::into(a.full_name), soci::into(a.email),
        soci::into(a.password_hash), soci::into(active), soci::into(verified), soci::use(key);
    // With no row, out stays empty and the caller gets nullopt.
    if (!sql.got_data()) return;
    a.active = active != 0;
    a.email_verified = verified != 0;
    out = std::move(a);
  });
  return out;
}

std::vector<Membership> StaffAppRepository::memberships(const std::string& user_id) const {
  std::vector<Membership> out;
  db_.with_session([&](soci::session& sql) {
    // Each fetch overwrites m through its bound into() targets, so pushing a copy per row keeps
    // every row.
    Membership m;
    soci::statement st =
        (sql.prepare << "SELECT o.id, o.name, s.id, s.full_name FROM staff s "
                        "JOIN organisations o ON o.id = s.org_id "
                        "JOIN users u ON u.id = s.user_id "
                        "WHERE s.user_id = :user AND s.active = 1 AND o.active = 1 "
                        "AND (u.email_proven = 1 OR s.org_id = u.org_id)",
         soci::into(m.org_id), soci::into(m.org_name), soci::into(m.staff_id),
         soci::into(m.staff_name), soci::use(user_id));
    st.execute();
    while (st.fetch()) out.push_back(m);
  });
  // Names are compared with catalog::name_compare. Ties on the organisation name fall back to the
  // org id before the staff name is compared, so records of two same-named organisations stay
  // grouped apart and the order is deterministic.
  std::sort(out.begin(), out.end(), [](const Membership& a, const Membership& b) {
    if (const int c = catalog::name_compare(a.org_name, b.org_name)) return c < 0;
    if (a.org_id != b.org_id) return a.org_id < b.org_id;
    if (const int c = catalog::name_compare(a.staff_name, b.staff_name)) return c < 0;
    return a.staff_id < b.staff_id;
  });
  return out;
}

std::vector<PendingInvite> StaffAppRepository::pending_invites(const std::string& user_id) const {
  std::vector<PendingInvite> out;
  db_.with_session([&](soci::session& sql) {
    PendingInvite i;
    std::string staff_id, staff_name;
    // The indicators mark a NULL staff id or name: an invitation may name no staff record, or the
    // LEFT JOIN may find none.
    soci::indicator staff_ind{}, name_ind{};
    long long created = 0;
    soci::statement st =
        (sql.prepare << "SELECT i.id, o.id, o.name, i.staff_id, s.full_name, i.email, "
                        "i.created_at FROM org_invites i "
                        "JOIN organisations o ON o.id = i.org_id "
                        "LEFT JOIN staff s ON s.id = i.staff_id "
                        "JOIN users u ON u.id = i.user_id "
                        "WHERE i.user_id = :user AND i.accepted_at IS NULL AND o.active = 1 "
                        "AND (u.email_proven = 1 OR i.org_id = u.org_id) "
                        "ORDER BY i.created_at, i.id",
         soci::into(i.id), soci::into(i.org_id), soci::into(i.org_name),
         soci::into(staff_id, staff_ind), soci::into(staff_name, name_ind), soci::into(i.email),
         soci::into(created), soci::use(user_id));
    st.execute();
    while (st.fetch()) {
      i.staff_id = staff_ind == soci::i_ok ? std::optional(staff_id) : std::nullopt;
      i.staff_name = name_ind == soci::i_ok ? std::optional(staff_name) : std::nullopt;
      i.created_at = created;
      out.push_back(i);
    }
  });
  return out;
}

AcceptResult StaffAppRepository::accept(const std::string& user_id, const std::string& invite_id,
                                        EpochMs now) const {
  const long long t = now;
  return db_.in_transaction([&](soci::session& sql) {
    std::string org_id, staff_id;
    soci::indicator staff_ind = soci::i_null;
    sql << "SELECT i.org_id, i.staff_id FROM org_invites i "
           "JOIN organisations o ON o.id = i.org_id "
           "WHERE i.id = :id AND i.user_id = :user AND i.accepted_at IS NULL AND o.active = 1",
        soci::into(org_id), soci::into(staff_id, staff_ind), soci::use(invite_id),
        soci::use(user_id);
    // An invitation that names no staff record cannot be accepted, so it is reported as not_found,
    // just like an unknown one or someone else's.
    if (!sql.got_data() || staff_ind != soci::i_ok) return AcceptResult::not_found;

    std::string user_org;
    int proven = 0;
    sql << "SELECT org_id, email_proven FROM users WHERE id = :user", soci::into(user_org),
        soci::into(proven), soci::use(user_id);
    // This is the proven-address rule of the lists: an unproven account may accept only
    // invitations from the organisation on its user row.
    if (!proven && user_org != org_id) return AcceptResult::address_unproven;

    std::string linked;
    soci::indicator linked_ind = soci::i_null;
    // Reads the staff record's current login. A NULL user_id means the record is free to link.
    sql << "SELECT user_id FROM staff WHERE id = :id AND org_id = :org",
        soci::into(linked, linked_ind), soci::use(staff_id), soci::use(org_id);
    if (!sql.got_data()) return AcceptResult::not_found;
    // If the record is already linked to this account, the answer is already_member; if it is
    // linked to any other account, the answer is staff_has_login.
    if (linked_ind == soci::i_ok) {
      return linked == user_id ? AcceptResult::already_member : AcceptResult::staff_has_login;
    }
    // Even when the invited record is free, the account may already hold another staff record in
    // this organisation, and linking a second one is refused.
    long long member = 0;
    sql << "SELECT COUNT(*) FROM staff WHERE org_id = :org AND user_id = :user",
        soci::into(member), soci::use(org_id), soci::use(user_id);
    if (member) return AcceptResult::already_member;

    // Both updates run only after every check has passed and inside the same transaction, so the
    // link and the accepted mark are stored together.
    sql << "UPDATE staff SET user_id = :user, updated_at = :t WHERE id = :id AND org_id = :org",
        soci::use(user_id), soci::use(t), soci::use(staff_id), soci::use(org_id);
    sql << "UPDATE org_invites SET accepted_at = :t WHERE id = :id", soci::use(t),
        soci::use(invite_id);
    return AcceptResult::accepted;
  });
}

}  // namespace tandor::staff_app
