/*
 * Records one clock event from the staff app inside a single transaction. It resolves the
 * membership, checks the organisation's mobile and break settings, and locks the staff member to
 * serialise their calls. It then checks the event order against the latest event, picks and locks
 * the shift, and applies the geofence. Finally it inserts the event, audits it and refreshes the
 * shift's status. Every refusal throws before the insert, so a refused call writes nothing.
 */
#include "modules/staff_app/staff_clock.hpp"

#include <soci/soci.h>

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "modules/attendance/clock_store.hpp"
#include "modules/attendance/shift_progress.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/model.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/settings/mobile_settings.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "modules/staff_app/membership.hpp"
#include "util/ids.hpp"

namespace tandor::staff_app {

namespace {

using attendance::ClockEventRow;

constexpr const char* kClockOut = "clock_out";
constexpr const char* kBreakStart = "break_start";
constexpr const char* kBreakEnd = "break_end";

// Where a shift's fence is: its location's name and centre, when the location
// has both coordinates.
struct Fence {
  std::string place_name;
  Position centre;
};

// Returns nullopt when the shift is not in the organisation or its location lacks a latitude or
// longitude, which turns the fence off for that shift.
std::optional<Fence> fence_of(soci::session& sql, const std::string& org_id,
                              const std::string& shift_id) {
  std::string name;
  double latitude = 0, longitude = 0;
  soci::indicator lat_i = soci::i_null, lon_i = soci::i_null;
  sql << "SELECT l.name, l.latitude, l.longitude FROM shifts s "
         "JOIN locations l ON l.id = s.location_id AND l.org_id = s.org_id "
         "WHERE s.org_id = :org AND s.id = :id",
      soci::into(name), soci::into(latitude, lat_i), soci::into(longitude, lon_i),
      soci::use(org_id), soci::use(shift_id);
  if (!sql.got_data() || lat_i != soci::i_ok || lon_i != soci::i_ok) return std::nullopt;
  return Fence{name, {latitude, longitude}};
}

// Refuses a clock-in or clock-out made away from the shift's location.
void check_fence(soci::session& sql, const std::string& org_id,
                 const std::optional<std::string>& shift_id, const StaffClockCall& call) {
  if (!shift_id) return;  // a clock-in tied to no shift is never fenced
  const auto settings = settings::read_mobile_settings(sql, org_id);
  if (!settings.geofence_enabled) return;
  const auto fence = fence_of(sql, org_id, *shift_id);
  // The location has no coordinates, so there is nothing to measure against and no fence applies.
  if (!fence) return;
  const std::string action = call.type == scheduling::kClockIn ? "clock in" : "clock out";
  // The fence applies but the phone sent no position, so the call is refused with 400 rather than
  // let through.
  if (!call.position) throw bad_request("Your location is needed to " + action + " here.");
  const double meters = distance_meters(*call.position, fence->centre);
  // A distance beyond the radius is refused: for example, 250 m against a 100 m radius gives a 409
  // naming both values and the place.
  if (meters > settings.geofence_radius_meters) {
    throw conflict(
        outside_fence_sentence(meters, fence->place_name, settings.geofence_radius_meters, action));
  }
}

// The shift a clock-in names: it must exist, be live, not have ended, open
// for clock-in no earlier than the organisation's early window, and be the
// caller's.
void check_shift_to_clock_into(soci::session& sql, const OrgMember& me, const std::string& shift_id,
                               int early_minutes, EpochMs now) {
  // The shift row is locked before it is read. A false result is treated as a shift the
  // organisation does not have.
  if (!attendance::lock_shift(sql, me.org_id, shift_id)) {
    throw not_found("That shift was not found.");
  }
  const auto shift = scheduling::find_shift(sql, me.org_id, shift_id);
  if (!attendance::is_assigned(sql, me.org_id, shift_id, me.staff_id)) {
    throw conflict("You are not assigned to this shift.");
  }
  if (shift->status == scheduling::kCancelled) throw conflict("This shift is cancelled.");
  if (shift->status == scheduling::kDraft) throw conflict("This shift is not published yet.");
  if (shift->end_at <= now) throw conflict("This shift has already ended.");
  // Clock-in opens early_minutes before the start. With a 09:00 start and 15 minutes, a call at
  // 08:44 is refused and one at 08:45 passes.
  if (shift->start_at - static_cast<EpochMs>(early_minutes) * 60'000 > now) {
    throw conflict(early_minutes == 0
                       ? std::string("You can clock in once the shift starts.")
                       : "You can clock in from " + std::to_string(early_minutes) +
                             (early_minutes == 1 ? " minute" : " minutes") +
                             " before the shift starts.");
  }
}

// The order in → breaks → out, judged from the caller's latest event.
void check_order(const std::string& type, const std::optional<ClockEventRow>& latest) {
  // Clocked in means a latest event exists and is not a clock-out type. On a break means that
  // latest event is a break start. No events at all counts as clocked out.
  const bool in = latest && !scheduling::is_clock_out_type(latest->event_type);
  const bool on_break = in && latest->event_type == kBreakStart;
  if (type == scheduling::kClockIn) {
    if (in) throw conflict("You are already clocked in.");
    return;
  }
  if (!in) throw conflict("You are not clocked in.");
  if (type == kBreakStart && on_break) throw conflict("You are already on a break.");
  if (type == kBreakEnd && !on_break) throw conflict("You are not on a break.");
  if (type == kClockOut && on_break) throw conflict("End your break before clocking out.");
}

}  // namespace

std::string staff_clock(Database& db, const StaffPrincipal& who, const std::string& org_id,
                        const StaffClockCall& call, EpochMs now) {
  return db.in_transaction([&](soci::session& sql) {
    const auto me = require_membership(sql, who, org_id);
    const auto mobile = settings::read_mobile_settings(sql, org_id);
    if (!mobile.mobile_clock_enabled) {
      throw forbidden("Clocking in and out from the app is switched off for this organisation.");
    }
    // Only starting a break checks the break setting, so a break already under way can still be
    // ended after tracking is switched off.
    if (call.type == kBreakStart && !settings::read_work_settings(sql, org_id).breaks_enabled) {
      throw forbidden("Break tracking is switched off for this organisation.");
    }
    // Serialises this person's clock calls (see lock_staff).
    if (!attendance::lock_staff(sql, org_id, me.staff_id)) {
      throw not_found("That organisation was not found.");
    }
    // The latest event is read after the staff lock, so two calls for the same person cannot both
    // pass the order check before either inserts.
    const auto latest = attendance::latest_event(sql, org_id, me.staff_id);
    check_order(call.type, latest);

    std::optional<std::string> shift_id;
    if (call.type == scheduling::kClockIn) {
      if (call.shift_id) {
        check_shift_to_clock_into(sql, me, *call.shift_id, mobile.early_clock_in_minutes, now);
        shift_id = call.shift_id;
      } else {
        // With no shift named, the attendance module picks one within the early window. If that
        // shift cannot be locked, the clock-in goes ahead tied to no shift.
        shift_id = attendance::shift_to_clock_into(sql, org_id, me.staff_id, now,
                                                   mobile.early_clock_in_ms());
        if (shift_id && !attendance::lock_shift(sql, org_id, *shift_id)) shift_id.reset();
      }
    } else {
      if (call.shift_id && !attendance::lock_shift(sql, org_id, *call.shift_id)) {
        throw not_found("That shift was not found.");
      }
      // Breaks and the clock-out belong to the stretch the latest clock-in opened.
      const auto opened = attendance::latest_clock_in(sql, org_id, me.staff_id);
      shift_id = opened ? opened->shift_id : std::nullopt;
      // A named shift must match the shift of the open stretch. When that stretch has no shift,
      // any named shift is refused.
      if (call.shift_id && call.shift_id != shift_id) {
        throw conflict("You are not clocked in on that shift.");
      }
      // When the shift comes from the open stretch rather than the call, it is locked here too,
      // before its status is refreshed.
      if (shift_id && !call.shift_id) attendance::lock_shift(sql, org_id, *shift_id);
    }
    if (call.type == scheduling::kClockIn || call.type == kClockOut) {
      check_fence(sql, org_id, shift_id, call);
    }

    // Both occurred_at and created_at take the server's now.
    ClockEventRow e;
    e.id = new_uuid();
    e.org_id = org_id;
    e.staff_id = me.staff_id;
    e.shift_id = shift_id;
    e.event_type = call.type;
    e.occurred_at = now;
    e.created_at = now;
    e.device_id = call.device_id;
    if (call.position) {
      e.latitude = call.position->latitude;
      e.longitude = call.position->longitude;
    }
    attendance::insert_event(sql, e);
    // The audit entry and the status refresh are attributed to the staff member's login and name.
    const AuditActor actor{me.user_id, me.staff_name};
    record_audit(sql,
                 {org_id, actor, "created", "clock_events", e.id, std::nullopt,
                  attendance::event_audit_json(e)},
                 now);
    // A clock-in tied to no shift has no shift status to refresh.
    if (e.shift_id) attendance::refresh_shift_status(sql, org_id, *e.shift_id, actor, now);
    return e.id;
  });
}

}  // namespace tandor::staff_app
