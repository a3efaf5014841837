/*
 * Registers GET and PUT routes for four groups of organisation settings, each scoped to the
 * caller's org_id. Each GET reads in one session and serialises the result. Each PUT checks the
 * body, writes and re-reads inside one transaction, logs the saving user, and replies with the
 * re-read values, so the reply shows exactly what is stored. Mobile settings differ: their body is
 * read inside the transaction against the stored settings, because its early clock-in member may
 * be absent and then keeps its stored value.
 */
#include "modules/settings/routes.hpp"

#include <spdlog/spdlog.h>

#include "modules/settings/alert_settings.hpp"
#include "modules/settings/mobile_settings.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "modules/settings/settings_body.hpp"

namespace tandor::settings {

void register_routes(Router& router, Database& db, const AccessControl& access, const Clock& clock) {
  // A GET only reads, so a plain session suffices; an organisation with no saved row gets the
  // struct defaults back.
  router.add("GET", "/api/settings/work-settings", Access::org_user, [&db](RequestContext& ctx) {
    return Reply::json(work_settings_json(db.with_session(
        [&](soci::session& sql) { return read_work_settings(sql, ctx.user().org_id); })));
  });

  router.add("PUT", "/api/settings/work-settings", Access::org_user,
             [&db, &access, &clock](RequestContext& ctx) {
               // Parsed before the transaction opens, so a malformed body fails with its 400
               // before any database work.
               const auto w = read_work_settings_body(ctx.json());
               const auto& org = ctx.user().org_id;
               const auto stored = db.in_transaction([&](soci::session& sql) {
                 write_work_settings(sql, org, w, clock.now_ms());
                 // Re-read in the same transaction so the reply reflects the row just written
                 // rather than the request body.
                 return read_work_settings(sql, org);
               });
               spdlog::info("settings: user {} saved the work settings of {}", ctx.user().user_id, org);
               return Reply::json(work_settings_json(stored));
             });

  router.add("GET", "/api/settings/shift-policy", Access::org_user, [&db](RequestContext& ctx) {
    return Reply::json(shift_policy_json(db.with_session(
        [&](soci::session& sql) { return read_shift_policy(sql, ctx.user().org_id); })));
  });

  router.add("PUT", "/api/settings/shift-policy", Access::org_user,
             [&db, &access, &clock](RequestContext& ctx) {
               const auto p = read_shift_policy_body(ctx.json());
               const auto& org = ctx.user().org_id;
               const auto stored = db.in_transaction([&](soci::session& sql) {
                 write_shift_policy(sql, org, p, clock.now_ms());
                 return read_shift_policy(sql, org);
               });
               spdlog::info("settings: user {} saved the shift policy of {}", ctx.user().user_id, org);
               return Reply::json(shift_policy_json(stored));
             });

  router.add("GET", "/api/settings/notifications", Access::org_user, [&db](RequestContext& ctx) {
    return Reply::json(alert_settings_json(db.with_session(
        [&](soci::session& sql) { return read_alert_settings(sql, ctx.user().org_id); })));
  });

  router.add("PUT", "/api/settings/notifications", Access::org_user,
             [&db, &clock](RequestContext& ctx) {
               const auto settings = read_alert_settings_body(ctx.json());
               const auto& org = ctx.user().org_id;
               const auto stored = db.in_transaction([&](soci::session& sql) {
                 write_alert_settings(sql, org, settings, clock.now_ms());
                 return read_alert_settings(sql, org);
               });
               spdlog::info("settings: user {} saved the shift alerts of {}", ctx.user().user_id, org);
               return Reply::json(alert_settings_json(stored));
             });

  router.add("GET", "/api/settings/mobile", Access::org_user, [&db](RequestContext& ctx) {
    return Reply::json(mobile_settings_json(db.with_session(
        [&](soci::session& sql) { return read_mobile_settings(sql, ctx.user().org_id); })));
  });

  router.add("PUT", "/api/settings/mobile", Access::org_user, [&db, &clock](RequestContext& ctx) {
    const auto& body = ctx.json();
    const auto& org = ctx.user().org_id;
    const auto stored = db.in_transaction([&](soci::session& sql) {
      // Read inside the transaction because the stored settings are the fallback for an absent
      // early_clock_in_minutes; with no saved row that fallback is the MobileSettings default of
      // 30.
      const auto m = read_mobile_settings_body(body, read_mobile_settings(sql, org));
      write_mobile_settings(sql, org, m, clock.now_ms());
      return read_mobile_settings(sql, org);
    });
    spdlog::info("settings: user {} saved the mobile settings of {}", ctx.user().user_id, org);
    return Reply::json(mobile_settings_json(stored));
  });
}

}  // namespace tandor::settings
