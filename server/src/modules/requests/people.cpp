/*
 * Looks up staff members of one organisation and routes in-app notifications to them or to office
 * users, all through the caller's session. find_member reads one staff row, and
 * require_acting_member and actor_of build on it for staff-side actions. notify_member reaches a
 * member only through their login, while notify_deciders works out who holds a permission from
 * stored role settings and role defaults.
 */
#include "modules/requests/people.hpp"

#include <soci/soci.h>

#include <map>
#include <vector>

#include "auth/roles.hpp"
#include "http/api_error.hpp"
#include "modules/scheduling/business_activity.hpp"
#include "modules/scheduling/references.hpp"
#include "notifications/notifications.hpp"

namespace tandor::requests {

std::optional<Member> find_member(soci::session& sql, const std::string& org_id,
                                  const std::string& staff_id) {
  Member m;
  int active = 0;
  std::string user;
  soci::indicator user_ind = soci::i_null;
  sql << "SELECT id, full_name, active, user_id FROM staff WHERE org_id = :org AND id = :id",
      soci::into(m.id), soci::into(m.full_name), soci::into(active), soci::into(user, user_ind),
      soci::use(org_id), soci::use(staff_id);
  // No row, including a staff id that belongs to another organisation, gives nullopt.
  if (!sql.got_data()) return std::nullopt;
  m.active = active != 0;
  // A NULL user_id leaves the optional empty, which notify_member then treats as nobody to tell.
  if (user_ind == soci::i_ok) m.user_id = user;
  return m;
}

Member require_acting_member(soci::session& sql, const std::string& org_id,
                             const std::string& staff_id) {
  auto m = find_member(sql, org_id, staff_id);
  if (!m || !m->active) throw not_found("That staff member was not found.");
  return std::move(*m);
}

AuditActor actor_of(const Member& m) { return {m.user_id, m.full_name}; }

void notify_member(soci::session& sql, const std::string& org_id, const Member& m,
                   const std::string& title, const std::string& body, EpochMs now) {
  if (m.user_id) add_notification(sql, org_id, *m.user_id, title, body, now);
}

void notify_deciders(soci::session& sql, const std::string& org_id, const std::string& key,
                     const std::string& title, const std::string& body, EpochMs now) {
  std::map<std::string, bool> stored;  // role -> granted, where someone set it
  {
    std::string role;
    int granted = 0;
    soci::statement st = (sql.prepare << "SELECT role, granted FROM role_permissions "
                                         "WHERE org_id = :org AND permission = :key",
                          soci::into(role), soci::into(granted), soci::use(org_id), soci::use(key));
    st.execute();
    while (st.fetch()) stored[role] = granted != 0;
  }
  std::vector<std::string> users;
  {
    std::string id, role;
    soci::statement st = (sql.prepare << "SELECT id, role FROM users WHERE org_id = :org AND active = 1 "
                                         "ORDER BY created_at, id",
                          soci::into(id), soci::into(role), soci::use(org_id));
    st.execute();
    while (st.fetch()) {
      // A stored row for the role wins over default_grant either way, so a role stored with
      // granted 0 is skipped even if its default grants the key. Owners always hold it, and only
      // users with office roles are collected.
      const auto it = stored.find(role);
      const bool holds =
          role == "owner" || (it != stored.end() ? it->second : default_grant(role, key));
      if (holds && is_office_role(role)) users.push_back(id);
    }
  }
  // Notifications are added only after both reads have finished, one per collected user, in
  // created_at then id order.
  for (const auto& user : users) add_notification(sql, org_id, user, title, body, now);
}

std::string shift_moment(soci::session& sql, const scheduling::Shift& shift) {
  return scheduling::moment_text(scheduling::shift_zone(sql, shift.org_id, shift.location_id),
                                 shift.start_at);
}

}  // namespace tandor::requests
