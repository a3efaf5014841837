/*
 * Resolves a path's organisation id to the caller's own active staff record there, or throws 404
 * when no row matches.
 */
#include "modules/staff_app/membership.hpp"

#include <soci/soci.h>

#include "http/api_error.hpp"

namespace tandor::staff_app {

OrgMember require_membership(soci::session& sql, const StaffPrincipal& who,
                             const std::string& org_id) {
  OrgMember m;
  // This is the same rule as memberships(): an unproven address counts only in the organisation on
  // the user row. ORDER BY with LIMIT 1 takes the lowest staff id when several records match.
  sql << "SELECT s.id, s.full_name FROM staff s "
         "JOIN organisations o ON o.id = s.org_id "
         "JOIN users u ON u.id = s.user_id "
         "WHERE s.org_id = :org AND s.user_id = :user AND s.active = 1 AND o.active = 1 "
         "AND u.active = 1 AND (u.email_proven = 1 OR s.org_id = u.org_id) "
         "ORDER BY s.id LIMIT 1",
      soci::into(m.staff_id), soci::into(m.staff_name), soci::use(org_id), soci::use(who.user_id);
  if (!sql.got_data()) throw not_found("That organisation was not found.");
  m.org_id = org_id;
  m.user_id = who.user_id;
  return m;
}

}  // namespace tandor::staff_app
