/*
 * Inserts one notification row for a user of an organization, with a fresh UUID and the given
 * time. It runs through the caller's session, so the row belongs to whatever transaction that
 * session has open.
 */
#include "notifications/notifications.hpp"

#include <soci/soci.h>

#include "util/ids.hpp"

namespace tandor {

void add_notification(soci::session& sql, const std::string& org_id, const std::string& user_id,
                      const std::string& title, const std::string& body, EpochMs now) {
  const auto id = new_uuid();
  long long at = now;
  sql << "INSERT INTO notifications (id, org_id, user_id, title, body, created_at) "
         "VALUES (:id, :org, :user, :title, :body, :at)",
      soci::use(id), soci::use(org_id), soci::use(user_id), soci::use(title), soci::use(body),
      soci::use(at);
}

}  // namespace tandor
