// Changes to existing shifts: edit (PUT), cancel or delete (DELETE), publish
// and the open-for-pickup flag. Every change writes its audit entries in the
// same transaction; a series-wide scope reaches forward only (scope.hpp).
#include <spdlog/spdlog.h>

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "modules/scheduling/cutoffs.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/scope.hpp"
#include "modules/scheduling/series_template.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_removal.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/scheduling/shift_update.hpp"
#include "modules/settings/scheduling_settings.hpp"

namespace tandor::scheduling {

namespace {

// DELETE and publish may come without a body; that reads as {}.
const nlohmann::json& body_or_empty(const RequestContext& ctx) {
  // A single static object, so the returned reference stays valid after the call.
  static const nlohmann::json empty = nlohmann::json::object();
  // A body of only spaces, tabs and line breaks counts as absent; any other text is parsed by
  // ctx.json().
  if (ctx.body.find_first_not_of(" \t\r\n") == std::string::npos) return empty;
  return ctx.json();
}

AuditActor actor_of(const RequestContext& ctx) {
  // The acting user's id and full name, as audit entries record them.
  return {ctx.user().user_id, ctx.user().full_name};
}

}  // namespace

// The handlers capture deps' db and clock by reference, so deps must outlive the router. Each
// handler reads the clock once and does its reads, writes and audit entries in one
// db.in_transaction. Every write in a request therefore shares that transaction and one timestamp.
void register_shift_change_routes(Router& router, const SchedulingDeps& deps) {
  auto& db = deps.db;
  const auto& access = deps.access;
  const auto& clock = deps.clock;

  router.add("PUT", "/api/shifts/{id}", Access::org_user, [&db, &access, &clock](RequestContext& ctx) {
    const auto& body = ctx.json();
    const auto& id = ctx.params.at("id");
    const auto now = clock.now_ms();
    const auto count = db.in_transaction([&](soci::session& sql) {
      return update_shift_in_scope(sql, ctx.user().org_id, id, body, actor_of(ctx), now);
    });
    spdlog::info("shifts: user {} edited shift {} ({} changed, {} skipped)", ctx.user().user_id, id,
                 count.changed, count.skipped);
    // The changed and skipped counts from the scoped update go straight to the log and the reply.
    return Reply::json({{"updated", count.changed}, {"skipped", count.skipped}});
  });

  router.add("DELETE", "/api/shifts/{id}", Access::org_user, [&db, &access, &clock](RequestContext& ctx) {
    const auto& body = body_or_empty(ctx);
    const auto& id = ctx.params.at("id");
    const auto now = clock.now_ms();
    const auto result = db.in_transaction([&](soci::session& sql) {
      return remove_shifts_in_scope(sql, ctx.user().org_id, id, body, actor_of(ctx), now);
    });
    // The removal mode picks the reply key, giving {"cancelled": n} or {"deleted": n} alongside
    // skipped.
    const char* done = result.mode == RemovalMode::cancel ? "cancelled" : "deleted";
    spdlog::info("shifts: user {} {} shift {} ({} in all, {} skipped)", ctx.user().user_id, done, id,
                 result.count.changed, result.count.skipped);
    return Reply::json({{done, result.count.changed}, {"skipped", result.count.skipped}});
  });

  router.add("POST", "/api/shifts/{id}/publish", Access::org_user,
             [&db, &access, &clock](RequestContext& ctx) {
               // With no body or no scope given, only the shift acted on is published.
               const auto scope = read_scope(body_or_empty(ctx), Scope::this_only);
               const auto& org = ctx.user().org_id;
               const auto& id = ctx.params.at("id");
               const auto now = clock.now_ms();
               const int published = db.in_transaction([&](soci::session& sql) {
                 const auto acted = find_shift(sql, org, id);
                 if (!acted) throw not_found("That shift was not found.");
                 // The template is published only for a wider scope on a shift that belongs to a
                 // series.
                 const bool series_wide = scope != Scope::this_only && acted->series_id.has_value();
                 int n = 0;
                 // Only drafts change: publishing again is harmless.
                 for (const auto& before : scope_targets(sql, *acted, scope, now)) {
                   if (before.status != kDraft) continue;
                   Shift after = before;
                   after.status = kPublished;
                   after.updated_at = now;
                   update_shift(sql, after);
                   record_audit(sql,
                                {org, actor_of(ctx), "published", "shifts", after.id,
                                 shift_audit_json(before), shift_audit_json(after)},
                                now);
                   ++n;
                 }
                 // The template is set even when no draft changed, so occurrences generated later
                 // come out published.
                 if (series_wide) publish_series_template(sql, org, *acted->series_id, now);
                 return n;
               });
               spdlog::info("shifts: user {} published {} shift(s) from {}", ctx.user().user_id,
                            published, id);
               return Reply::json({{"published", published}});
             });

  router.add("POST", "/api/shifts/{id}/open-for-pickup", Access::org_user,
             [&db, &access, &clock](RequestContext& ctx) {
               const bool open = required_bool(ctx.json(), "open");
               const auto& org = ctx.user().org_id;
               const auto& id = ctx.params.at("id");
               const auto now = clock.now_ms();
               const bool in_force = db.in_transaction([&](soci::session& sql) {
                 const auto before = find_shift(sql, org, id);
                 if (!before) throw not_found("That shift was not found.");
                 const auto policy = settings::read_shift_policy(sql, org);
                 // The edit cutoff is checked before the no-change test, so even a request that
                 // changes nothing is refused inside the cutoff.
                 require_outside_cutoff(Gate::edit, policy.edit_cutoff_minutes, before->start_at, now);
                 // Asking for the state already in force writes nothing and records no audit.
                 if (before->open_for_pickup == open) return open;
                 // Only opening is refused for cancelled or completed shifts; closing them is
                 // allowed.
                 if (open && (before->status == kCancelled || before->status == kCompleted)) {
                   throw conflict(before->status == kCancelled
                                      ? "A cancelled shift can't be opened for pickup."
                                      : "A completed shift can't be opened for pickup.");
                 }
                 Shift after = *before;
                 after.open_for_pickup = open;
                 after.updated_at = now;
                 update_shift(sql, after);
                 // Closing also voids the shift's pending claims, passing this reason text.
                 if (!open) void_pending_claims(sql, after, "is no longer open for pickup", now);
                 record_audit(sql,
                              {org, actor_of(ctx), "updated", "shifts", after.id,
                               shift_audit_json(*before), shift_audit_json(after)},
                              now);
                 return open;
               });
               return Reply::json({{"open_for_pickup", in_force}});
             });
}

}  // namespace tandor::scheduling
