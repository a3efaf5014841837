// The staff side's notifications: those addressed to the signed-in account
// (by any organisation that is still active), newest first, and marking one
// read. The account is the scope; no `{org}` is involved.
#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "modules/staff_app/staff_side_routes.hpp"
#include "time/instant.hpp"

namespace tandor::staff_app {

namespace {

using nlohmann::json;

// The list is the latest ones; older notifications stay stored.
constexpr int kListLimit = 100;

// Builds a JSON array of the account's newest kListLimit notifications across all active
// organisations. read is true exactly when read_at is non-NULL, and created_at is formatted as an
// instant string.
json notifications_of(soci::session& sql, const std::string& user_id) {
  std::string id, org_id, title, body;
  long long read_at = 0, created_at = 0;
  soci::indicator read_i = soci::i_null;
  // soci::use binds a variable, hence the local copy of the constant.
  int limit = kListLimit;
  soci::statement st =
      (sql.prepare << "SELECT n.id, n.org_id, n.title, n.body, n.read_at, n.created_at "
                      "FROM notifications n JOIN organisations o ON o.id = n.org_id "
                      "WHERE n.user_id = :user AND o.active = 1 "
                      "ORDER BY n.created_at DESC, n.id DESC LIMIT :lim",
       soci::into(id), soci::into(org_id), soci::into(title), soci::into(body),
       soci::into(read_at, read_i), soci::into(created_at), soci::use(user_id), soci::use(limit));
  st.execute();
  json out = json::array();
  while (st.fetch()) {
    out.push_back({{"id", id},
                   {"org_id", org_id},
                   {"title", title},
                   {"body", body},
                   {"read", read_i == soci::i_ok},
                   {"created_at", format_instant(created_at)}});
  }
  return out;
}

}  // namespace

void register_notification_routes(Router& router, Database& db, const Clock& clock) {
  router.add("GET", "/api/staff-app/notifications", Access::staff_user, [&db](RequestContext& ctx) {
    return Reply::json(db.with_session(
        [&](soci::session& sql) { return notifications_of(sql, ctx.staff_user().user_id); }));
  });

  router.add(
      "POST", "/api/staff-app/notifications/{id}/read", Access::staff_user,
      [&db, &clock](RequestContext& ctx) {
        const auto& id = ctx.params.at("id");
        const auto& user = ctx.staff_user().user_id;
        long long now = clock.now_ms();
        // The count check turns an unknown id, or one belonging to another account, into 404. The
        // update's read_at IS NULL condition keeps the first read time when a notification is
        // marked read twice.
        db.in_transaction([&](soci::session& sql) {
          int found = 0;
          sql << "SELECT COUNT(*) FROM notifications WHERE id = :id AND user_id = :user",
              soci::into(found), soci::use(id), soci::use(user);
          if (found == 0) throw not_found("That notification was not found.");
          sql << "UPDATE notifications SET read_at = :now WHERE id = :id AND user_id = :user "
                 "AND read_at IS NULL",
              soci::use(now), soci::use(id), soci::use(user);
        });
        spdlog::debug("staff app: account {} read notification {}", user, id);
        // The reply is empty whether this call marked the notification or it was already read.
        return Reply::no_content();
      });
}

}  // namespace tandor::staff_app
