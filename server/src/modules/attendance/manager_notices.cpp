/*
 * Writes in-app notices to every active owner and manager of an organisation, and formats a
 * shift's start and place for the notice text. Both run on the caller's session, so they join its
 * transaction.
 */
#include "modules/attendance/manager_notices.hpp"

#include <soci/soci.h>

#include <vector>

#include "modules/scheduling/business_activity.hpp"
#include "modules/scheduling/references.hpp"
#include "notifications/notifications.hpp"

namespace tandor::attendance {

// The ids are collected first and the statement goes out of scope before add_notification runs, so
// no other query runs on the session while this SELECT is still being fetched. With no active
// owners or managers, nothing is written.
void notify_managers(soci::session& sql, const std::string& org_id, const std::string& title,
                     const std::string& body, EpochMs now) {
  std::vector<std::string> users;
  {
    std::string id;
    soci::statement st = (sql.prepare << "SELECT id FROM users WHERE org_id = :org AND active = 1 "
                                         "AND role IN ('owner', 'manager') ORDER BY created_at, id",
                          soci::into(id), soci::use(org_id));
    st.execute();
    while (st.fetch()) users.push_back(id);
  }
  for (const auto& user : users) add_notification(sql, org_id, user, title, body, now);
}

// When the shift's location id names no location in the organisation, the text ends at the time.
std::string shift_moment_and_place(soci::session& sql, const scheduling::Shift& shift) {
  auto text = scheduling::moment_text(
      scheduling::shift_zone(sql, shift.org_id, shift.location_id), shift.start_at);
  if (shift.location_id) {
    std::string name;
    sql << "SELECT name FROM locations WHERE org_id = :org AND id = :id", soci::into(name),
        soci::use(shift.org_id), soci::use(*shift.location_id);
    if (sql.got_data()) text += " at " + name;
  }
  return text;
}

}  // namespace tandor::attendance
