// The staff side's schedule paths: the caller's shifts, clocking, open
// shifts, what the organisation switched on for the app, and colleagues.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "http/json_text.hpp"
#include "modules/catalog/name_order.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/settings/mobile_settings.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "modules/staff_app/membership.hpp"
#include "modules/staff_app/staff_clock.hpp"
#include "modules/staff_app/staff_shift_reads.hpp"
#include "modules/staff_app/staff_side_routes.hpp"
#include "time/instant.hpp"

namespace tandor::staff_app {

namespace {

using nlohmann::json;

// Replies stay bounded, as the office's range reads are.
constexpr EpochMs kLongestRange = 62LL * 24 * 3'600'000;
// Passed as the character limit for shift_id in a clock call.
constexpr size_t kMaxIdChars = 64;
constexpr size_t kMaxDeviceIdChars = 200;

struct Range {
  EpochMs from = 0;
  EpochMs to = 0;
};

// Both bounds are needed, and to must be strictly after from, so from == to is refused.
// kLongestRange is 62 × 24 × 3,600,000 = 5,356,800,000 ms: a span of exactly that is accepted, and
// one ms more is refused.
Range read_range(const RequestContext& ctx) {
  const auto from = parse_instant(ctx.query_value("from"));
  const auto to = parse_instant(ctx.query_value("to"));
  if (!from) throw bad_request("from must be an ISO-8601 instant in UTC.");
  if (!to) throw bad_request("to must be an ISO-8601 instant in UTC.");
  if (*to <= *from) throw bad_request("to must be after from.");
  if (*to - *from > kLongestRange) throw bad_request("to must be at most 62 days after from.");
  return {*from, *to};
}

// A coordinate in decimal degrees within ±limit; nullopt when absent or null.
std::optional<double> read_degrees(const json& body, const char* name, const char* label,
                                   double limit) {
  // A missing or null member gives nullopt. Integers count as numbers, so 45 is accepted. The
  // bounds are inclusive: with limit 90, 90 passes and 90.5 fails. The message prints them as
  // whole numbers, "-90 and 90".
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw bad_request(std::string(label) + " must be a number.");
  const double v = it->get<double>();
  if (!std::isfinite(v) || v < -limit || v > limit) {
    throw bad_request(std::string(label) + " must be between " + std::to_string(int(-limit)) +
                      " and " + std::to_string(int(limit)) + ".");
  }
  return v;
}

// An empty shift_id or device_id leaves that field unset, the same as leaving it out. type is
// limited to 20 characters before it is compared with the four allowed values.
StaffClockCall read_clock_call(const json& body) {
  StaffClockCall call;
  call.type = required_text(body, "type", 20);
  if (call.type != "clock_in" && call.type != "clock_out" && call.type != "break_start" &&
      call.type != "break_end") {
    throw bad_request("type must be clock_in, clock_out, break_start or break_end.");
  }
  if (auto id = optional_text(body, "shift_id", kMaxIdChars); id && !id->empty()) {
    call.shift_id = std::move(*id);
  }
  const auto latitude = read_degrees(body, "latitude", "Latitude", 90);
  const auto longitude = read_degrees(body, "longitude", "Longitude", 180);
  // A position needs both halves. For example, a latitude of 51.5 with a null longitude is refused
  // instead of being stored half-filled.
  if (latitude.has_value() != longitude.has_value()) {
    throw bad_request("Latitude and longitude must be sent together.");
  }
  if (latitude) call.position = Position{*latitude, *longitude};
  if (auto device = optional_text(body, "device_id", kMaxDeviceIdChars);
      device && !device->empty()) {
    call.device_id = std::move(*device);
  }
  return call;
}

// Lists the organisation's active staff, leaving out the caller. The one Row r is bound to the
// statement: each fetch overwrites it and push_back stores a copy. The inner block ends the
// statement before sorting.
json colleagues(soci::session& sql, const OrgMember& me) {
  struct Row {
    std::string id, name;
  };
  std::vector<Row> rows;
  {
    Row r;
    soci::statement st =
        (sql.prepare << "SELECT id, full_name FROM staff WHERE org_id = :org "
                        "AND active = 1 AND id <> :me",
         soci::into(r.id), soci::into(r.name), soci::use(me.org_id), soci::use(me.staff_id));
    st.execute();
    while (st.fetch()) rows.push_back(r);
  }
  // A nonzero name_compare result decides the order. Equal names fall back to the id, so the order
  // is the same on every call.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (const int c = catalog::name_compare(a.name, b.name)) return c < 0;
    return a.id < b.id;
  });
  json out = json::array();
  for (const auto& r : rows) out.push_back({{"staff_id", r.id}, {"full_name", r.name}});
  return out;
}

// Brings three sources into one object: the organisation's zone, the mobile settings, and
// breaks_enabled from the work settings.
json app_settings(soci::session& sql, const OrgMember& me) {
  const auto mobile = settings::read_mobile_settings(sql, me.org_id);
  return {{"timezone", scheduling::org_zone(sql, me.org_id)},
          {"mobile_clock_enabled", mobile.mobile_clock_enabled},
          {"mobile_time_off_enabled", mobile.mobile_time_off_enabled},
          {"geofence_enabled", mobile.geofence_enabled},
          {"geofence_radius_meters", mobile.geofence_radius_meters},
          {"early_clock_in_minutes", mobile.early_clock_in_minutes},
          {"breaks_enabled", settings::read_work_settings(sql, me.org_id).breaks_enabled}};
}

}  // namespace

void register_shift_routes(Router& router, Database& db, const Clock& clock) {
  router.add(
      "GET", "/api/staff-app/orgs/{org}/shifts", Access::staff_user, [&db](RequestContext& ctx) {
        // The range is checked before read_as_member, so a bad query fails without a session being
        // opened.
        const auto range = read_range(ctx);
        return Reply::json(read_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
          return my_shifts(sql, me, range.from, range.to);
        }));
      });

  router.add("POST", "/api/staff-app/orgs/{org}/clock", Access::staff_user,
             [&db, &clock](RequestContext& ctx) {
               // The clock path does not use read_as_member or write_as_member. staff_clock gets
               // the database, the caller and the raw org value. The stored event is then read in
               // a separate session and answered as JSON text with 201.
               const auto call = read_clock_call(ctx.json());
               const auto& org = ctx.params.at("org");
               const auto id = staff_clock(db, ctx.staff_user(), org, call, clock.now_ms());
               spdlog::info("staff app: account {} recorded {} (event {})",
                            ctx.staff_user().user_id, call.type, id);
               return json_text::reply(db.with_session([&](soci::session& sql) {
                 return scheduling::clock_event_json(sql, org, id);
               }),
                                       201);
             });

  router.add(
      "GET", "/api/staff-app/orgs/{org}/open-shifts", Access::staff_user,
      [&db, &clock](RequestContext& ctx) {
        const auto now = clock.now_ms();
        return Reply::json(read_as_member(db, ctx, [&](soci::session& sql, const OrgMember& me) {
          return open_shifts(sql, me, now);
        }));
      });

  router.add(
      "GET", "/api/staff-app/orgs/{org}/settings", Access::staff_user,
      [&db](RequestContext& ctx) { return Reply::json(read_as_member(db, ctx, app_settings)); });

  router.add(
      "GET", "/api/staff-app/orgs/{org}/colleagues", Access::staff_user,
      [&db](RequestContext& ctx) { return Reply::json(read_as_member(db, ctx, colleagues)); });
}

}  // namespace tandor::staff_app
