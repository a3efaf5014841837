// Single shifts: create and read one. Changes to existing shifts (update,
// cancel, delete, publish, pickup) live in shift_change_routes.cpp.
#include <spdlog/spdlog.h>

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "http/json_text.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "util/ids.hpp"

namespace tandor::scheduling {

// Handlers capture db and clock by reference into deps, so deps must outlive the router.
void register_shift_routes(Router& router, const SchedulingDeps& deps) {
  auto& db = deps.db;
  const auto& access = deps.access;
  const auto& clock = deps.clock;

  router.add("GET", "/api/shifts/{id}", Access::org_user, [&db](RequestContext& ctx) {
    auto shift = db.with_session([&](soci::session& sql) {
      // Lookup is limited to the caller's organisation, so another organisation's shift id gives
      // 404.
      return find_shift(sql, ctx.user().org_id, ctx.params.at("id"));
    });
    if (!shift) throw not_found("That shift was not found.");
    return json_text::reply(shift_json_text(*shift));
  });

  router.add("POST", "/api/shifts", Access::org_user, [&db, &access, &clock](RequestContext& ctx) {
    const auto& body = ctx.json();
    const auto& org = ctx.user().org_id;
    check_org_claim(body, org);
    // Times and flags are read before the transaction opens, so a malformed body fails without
    // touching the database.
    const auto [start, end] = read_shift_times(body);
    const bool publish = read_flag(body, "publish", false);
    const bool open = read_flag(body, "open_for_pickup", false);
    const auto now = clock.now_ms();
    Shift created = db.in_transaction([&](soci::session& sql) {
      const auto details = read_shift_details(sql, org, body);
      const auto segments = read_shift_segments(sql, org, body, start, end);
      Shift s;
      s.id = new_uuid();
      s.org_id = org;
      s.start_at = start;
      s.end_at = end;
      // New shifts are draft unless publish is true.
      s.status = publish ? kPublished : kDraft;
      s.client_id = details.client_id;
      s.service_type_id = details.service_type_id;
      s.location_id = details.location_id;
      s.notes = details.notes;
      s.break_minutes = details.break_minutes;
      s.open_for_pickup = open;
      s.created_at = s.updated_at = now;
      insert_shift(sql, s, ctx.user().user_id);
      // Segments are written after the shift row they belong to; without a segments member, none
      // are written.
      if (segments) replace_segments(sql, org, s.id, *segments);
      record_audit(sql,
                   {org, {ctx.user().user_id, ctx.user().full_name}, "created", "shifts", s.id,
                    std::nullopt, shift_audit_json(s)},
                   now);
      return s;
    });
    spdlog::info("shifts: user {} created shift {}", ctx.user().user_id, created.id);
    return json_text::reply(shift_json_text(created), 201);
  });

  // Change routes are registered from here, so registering the single-shift routes brings them in
  // too.
  register_shift_change_routes(router, deps);
}

}  // namespace tandor::scheduling
