/*
 * Registers the attendance HTTP routes: who's in, manual clock in and out for a staff member,
 * correcting and deleting a clock event, and then the missed-shift routes. Each handler reads its
 * input from the JSON body, calls the matching action with the clock's current time and logs the
 * acting user. It then replies with the clock event as read back through db.with_session.
 */
#include "modules/attendance/routes.hpp"

#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "http/json_text.hpp"
#include "modules/attendance/clock_actions.hpp"
#include "modules/attendance/whos_in.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "time/instant.hpp"

namespace tandor::attendance {

namespace {

using nlohmann::json;

// Upper bound given to optional_text for ids taken from the body.
constexpr size_t kMaxIdChars = 64;

// An org_id in the body is optional, but when present it must equal the caller's own. staff_id is
// required and must be non-empty. An empty shift_id is treated as absent and is not copied into
// the call.
ManualClock read_manual_clock(const json& body, const std::string& org_id) {
  if (const auto claimed = optional_text(body, "org_id", kMaxIdChars);
      claimed && *claimed != org_id) {
    throw forbidden("You can only clock staff of your own organisation.");
  }
  ManualClock call;
  const auto staff = optional_text(body, "staff_id", kMaxIdChars);
  if (!staff || staff->empty()) throw bad_request("staff_id must name a staff member.");
  call.staff_id = *staff;
  if (auto shift = optional_text(body, "shift_id", kMaxIdChars); shift && !shift->empty()) {
    call.shift_id = std::move(*shift);
  }
  return call;
}

// A missing, non-string or unparsable new_time all give the same 400 text.
EpochMs read_new_time(const json& body) {
  const auto it = body.find("new_time");
  if (it == body.end() || !it->is_string())
    throw bad_request("new_time must be an ISO-8601 instant in UTC.");
  const auto at = parse_instant(it->get_ref<const std::string&>());
  if (!at) throw bad_request("new_time must be an ISO-8601 instant in UTC.");
  return *at;
}

// Reads the event after the action's transaction has finished, so the reply shows it as stored.
// The callers pass 201 for a new event and 200 for a correction.
Reply event_reply(Database& db, const std::string& org_id, const std::string& event_id,
                  unsigned status) {
  return json_text::reply(db.with_session([&](soci::session& sql) {
    return scheduling::clock_event_json(sql, org_id, event_id);
  }),
                          status);
}

}  // namespace

void register_routes(Router& router, Database& db, const Clock& clock) {
  router.add("GET", "/api/whos-in", Access::org_user, [&db](RequestContext& ctx) {
    return json_text::reply(
        db.with_session([&](soci::session& sql) { return whos_in_json(sql, ctx.user().org_id); }));
  });

  router.add("POST", "/api/clock-admin/in", Access::org_user, [&db, &clock](RequestContext& ctx) {
    const auto& who = ctx.user();
    const auto call = read_manual_clock(ctx.json(), who.org_id);
    const auto id = clock_in(db, who, call, clock.now_ms());
    spdlog::info("attendance: user {} clocked staff {} in (event {})", who.user_id, call.staff_id,
                 id);
    return event_reply(db, who.org_id, id, 201);
  });

  router.add("POST", "/api/clock-admin/out", Access::org_user, [&db, &clock](RequestContext& ctx) {
    const auto& who = ctx.user();
    const auto call = read_manual_clock(ctx.json(), who.org_id);
    const auto id = clock_out(db, who, call, clock.now_ms());
    spdlog::info("attendance: user {} clocked staff {} out (event {})", who.user_id, call.staff_id,
                 id);
    return event_reply(db, who.org_id, id, 201);
  });

  router.add("POST", "/api/clock-events/{id}/adjust", Access::org_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& who = ctx.user();
               const auto& id = ctx.params.at("id");
               // new_time is parsed before adjust_event runs, so a bad value fails before any
               // database work.
               adjust_event(db, who, id, read_new_time(ctx.json()), clock.now_ms());
               spdlog::info("attendance: user {} corrected clock event {}", who.user_id, id);
               return event_reply(db, who.org_id, id, 200);
             });

  router.add("DELETE", "/api/clock-events/{id}", Access::org_user,
             [&db, &clock](RequestContext& ctx) {
               const auto& who = ctx.user();
               const auto& id = ctx.params.at("id");
               // The deleted event can no longer be read back, so the reply carries only ok.
               remove_event(db, who, id, clock.now_ms());
               spdlog::info("attendance: user {} deleted clock event {}", who.user_id, id);
               return Reply::json({{"ok", true}});
             });

  // The missed-shift routes are registered on the same router with the same database and clock.
  register_missed_shift_routes(router, db, clock);
}

}  // namespace tandor::attendance
