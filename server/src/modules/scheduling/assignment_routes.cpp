// Staff on a shift: list, assign and unassign (by staff id, with a series
// scope), and the shift's service segments.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "http/json_text.hpp"
#include "modules/scheduling/assignment_rows.hpp"
#include "modules/scheduling/cutoffs.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/scope.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {

namespace {

constexpr size_t kMaxIdChars = 64;

// Loads the shift for the caller's organisation, throwing not_found when there is none, so later
// code always has a shift.
Shift require_shift(soci::session& sql, const std::string& org_id, const std::string& id) {
  auto shift = find_shift(sql, org_id, id);
  if (!shift) throw not_found("That shift was not found.");
  return std::move(*shift);
}

AuditActor actor_of(const RequestContext& ctx) {
  return {ctx.user().user_id, ctx.user().full_name};
}

// Builds the JSON array text by hand, with append_string quoting each value. A comma goes before
// every object except the first, and an empty list gives "[]".
std::string assignments_json_text(const std::vector<AssignedStaff>& rows) {
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out.push_back(',');
    out.append("{\"id\":");
    json_text::append_string(out, rows[i].id);
    out.append(",\"staff_id\":");
    json_text::append_string(out, rows[i].staff_id);
    out.append(",\"staff_name\":");
    json_text::append_string(out, rows[i].staff_name);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

// Takes rows by value so it can sort its own copy. The stable sort by start_at keeps segments with
// equal starts in the order shift_segments returned them.
std::string segments_json_text(std::vector<Segment> rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Segment& a, const Segment& b) { return a.start_at < b.start_at; });
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out.push_back(',');
    out.append("{\"id\":");
    json_text::append_string(out, rows[i].id);
    out.append(",\"service_type_id\":");
    json_text::append_string(out, rows[i].service_type_id);
    out.append(",\"start_at\":\"");
    out.append(format_instant(rows[i].start_at));
    out.append("\",\"end_at\":\"");
    out.append(format_instant(rows[i].end_at));
    out.append("\"}");
  }
  out.push_back(']');
  return out;
}

}  // namespace

// Registers the four routes. db, access and clock are captured by reference to the members of
// deps, so deps must outlive the router's handlers.
void register_assignment_routes(Router& router, const SchedulingDeps& deps) {
  auto& db = deps.db;
  const auto& access = deps.access;
  const auto& clock = deps.clock;

  router.add("GET", "/api/shifts/{id}/assignments", Access::org_user, [&db](RequestContext& ctx) {
    return json_text::reply(db.with_session([&](soci::session& sql) {
      const auto& org = ctx.user().org_id;
      // The shift is resolved first, so an unknown id gives not_found rather than an empty list.
      const auto shift = require_shift(sql, org, ctx.params.at("id"));
      return assignments_json_text(assigned_staff(sql, org, shift.id));
    }));
  });

  router.add("GET", "/api/shifts/{id}/segments", Access::org_user, [&db](RequestContext& ctx) {
    return json_text::reply(db.with_session([&](soci::session& sql) {
      const auto& org = ctx.user().org_id;
      const auto shift = require_shift(sql, org, ctx.params.at("id"));
      return segments_json_text(shift_segments(sql, org, shift.id));
    }));
  });

  // Assigns one person to the shift and, with a series scope, to the other
  // occurrences it reaches. Occurrences the person already holds and other
  // occurrences inside the reassign cut-off are left as they are.
  router.add("POST", "/api/shifts/{id}/assignments", Access::org_user,
             [&db, &access, &clock](RequestContext& ctx) {
               const auto& body = ctx.json();
               const auto& org = ctx.user().org_id;
               // The body is checked before any transaction opens, and scope defaults to this_only
               // when absent.
               const auto staff_id = required_text(body, "staff_id", kMaxIdChars, true);
               const auto scope = read_scope(body, Scope::this_only);
               // now is read once, so every cut-off test, row timestamp and audit entry in this
               // request uses the same instant.
               const auto now = clock.now_ms();
               int added = 0;
               auto missing = db.in_transaction([&](soci::session& sql) {
                 const auto shift = require_shift(sql, org, ctx.params.at("id"));
                 const auto staff = find_staff_member(sql, org, staff_id);
                 // Checks run in this order: the person exists, is active, then the shift status.
                 // The first failure throws before any row is written.
                 if (!staff) throw bad_request("staff_id is not a known staff member.");
                 if (!staff->active) {
                   throw bad_request(staff->full_name +
                                     " is inactive and can't be assigned to shifts.");
                 }
                 if (shift.status == kCancelled) {
                   throw conflict("Staff can't be assigned to a cancelled shift.");
                 }
                 if (shift.status == kCompleted) {
                   throw conflict("Staff can't be assigned to a completed shift.");
                 }
                 const auto cutoff = settings::read_shift_policy(sql, org).reassign_cutoff_minutes;
                 // The requested shift itself must be outside the cut-off, or the whole request
                 // fails. Other targets inside it are only skipped by the loop below.
                 require_outside_cutoff(Gate::reassign, cutoff, shift.start_at, now);
                 for (const auto& target : scope_targets(sql, shift, scope, now)) {
                   if (target.id != shift.id && inside_cutoff(cutoff, target.start_at, now)) continue;
                   // add_assignment returns false when the person already holds that occurrence,
                   // so it is neither counted nor audited, and its claims are left alone.
                   if (!add_assignment(sql, org, target.id, staff->id, now)) continue;
                   ++added;
                   // Pending pickup claims are cancelled only on targets open for pickup.
                   if (target.open_for_pickup) cancel_pending_claims(sql, org, target.id, now);
                   record_audit(sql,
                                {org, actor_of(ctx), "staff_assigned", "shifts", target.id,
                                 std::nullopt, assignment_audit_json(target.id, *staff)},
                                now);
                 }
                 // Missing skills are judged against the requested shift's service type only, not
                 // each target's.
                 return missing_skills(sql, org, shift.service_type_id, staff->id);
               });
               spdlog::info("shifts: user {} assigned staff {} to {} shift(s) from {}",
                            ctx.user().user_id, staff_id, added, ctx.params.at("id"));
               // The reply carries only the missing skill names; added goes to the log.
               return Reply::json({{"missing_skills", missing}});
             });

  // Removes one person from the shift and, with ?scope=, from the other
  // occurrences it reaches (those inside the reassign cut-off are left).
  router.add("DELETE", "/api/shifts/{id}/assignments/{staffId}", Access::org_user,
             [&db, &access, &clock](RequestContext& ctx) {
               const auto& org = ctx.user().org_id;
               const auto scope_word = ctx.query_value("scope");
               // An absent or empty scope parameter means this occurrence only.
               const auto scope = scope_word.empty() ? Scope::this_only : read_scope_word(scope_word);
               const auto now = clock.now_ms();
               int removed = 0;
               db.in_transaction([&](soci::session& sql) {
                 const auto shift = require_shift(sql, org, ctx.params.at("id"));
                 const auto staff = find_staff_member(sql, org, ctx.params.at("staffId"));
                 // Unlike POST, an unknown person here is not_found, and inactive people can still
                 // be removed. Only completed shifts are refused.
                 if (!staff) throw not_found("That staff member was not found.");
                 if (shift.status == kCompleted) {
                   throw conflict("Staff can't be removed from a completed shift.");
                 }
                 const auto cutoff = settings::read_shift_policy(sql, org).reassign_cutoff_minutes;
                 require_outside_cutoff(Gate::reassign, cutoff, shift.start_at, now);
                 for (const auto& target : scope_targets(sql, shift, scope, now)) {
                   if (target.id != shift.id && inside_cutoff(cutoff, target.start_at, now)) continue;
                   // A target the person is not on is skipped without audit, so a request that
                   // removes nothing still answers 204.
                   if (!remove_assignment(sql, org, target.id, staff->id)) continue;
                   ++removed;
                   record_audit(sql,
                                {org, actor_of(ctx), "staff_unassigned", "shifts", target.id,
                                 assignment_audit_json(target.id, *staff), std::nullopt},
                                now);
                 }
               });
               spdlog::info("shifts: user {} unassigned staff {} from {} shift(s) from {}",
                            ctx.user().user_id, ctx.params.at("staffId"), removed,
                            ctx.params.at("id"));
               return Reply::no_content();
             });
}

}  // namespace tandor::scheduling
