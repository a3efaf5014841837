// The staff side's missed shifts: the caller's own flags, and their
// explanation of one (the attendance module records it, audits it and tells
// the managers).
#include <spdlog/spdlog.h>

#include "http/json_fields.hpp"
#include "http/json_text.hpp"
#include "modules/attendance/missed_shift_store.hpp"
#include "modules/attendance/missed_shifts.hpp"
#include "modules/staff_app/membership.hpp"
#include "modules/staff_app/staff_side_routes.hpp"

namespace tandor::staff_app {

void register_missed_routes(Router& router, Database& db, const Clock& clock) {
  // Lists only the caller's own flags, because the filter's staff id is set to the member's
  // record.
  router.add("GET", "/api/staff-app/orgs/{org}/missed-shifts", Access::staff_user,
             [&db](RequestContext& ctx) {
               return json_text::reply(
                   read_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
                     attendance::FlagFilter filter;
                     filter.staff_id = me.staff_id;
                     return attendance::missed_shifts_json(sql, me.org_id, filter);
                   }));
             });

  router.add("POST", "/api/staff-app/orgs/{org}/missed-shifts/{id}/explanation", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& b = ctx.json();
               // reason_code is required and capped at 40 characters; the free-text reason is
               // optional.
               const auto code = required_text(b, "reason_code", 40);
               auto reason = optional_text(b, "reason", attendance::kMaxExplanationChars);
               // A reason made only of spaces, tabs or line breaks counts as no reason at all.
               if (reason && reason->find_first_not_of(" \t\r\n") == std::string::npos) {
                 reason.reset();
               }
               // Membership is resolved in a short session of its own. explain_missed_shift then
               // receives the Database together with the member's org and staff ids.
               const auto me = db.with_session([&](soci::session& sql) {
                 return require_membership(sql, ctx.staff_user(), ctx.params.at("org"));
               });
               const auto& id = ctx.params.at("id");
               auto reply = attendance::explain_missed_shift(db, me.org_id, me.staff_id, id, code,
                                                             reason, clock.now_ms());
               spdlog::info("staff app: account {} explained missed shift {}",
                            ctx.staff_user().user_id, id);
               return json_text::reply(std::move(reply));
             });
}

}  // namespace tandor::staff_app
