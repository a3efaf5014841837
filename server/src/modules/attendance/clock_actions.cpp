/*
 * Records and corrects staff clock events from manual calls. Each public function runs in one
 * transaction that locks the staff member first and then the shift involved. It then writes, moves
 * or deletes the event, records an audit entry with JSON of the event before and after, and
 * refreshes the shift's status. Corrections look the event up, lock its staff member, then read it
 * again, so they act on its state after any other correction that held the lock.
 */
#include "modules/attendance/clock_actions.hpp"

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "modules/attendance/clock_store.hpp"
#include "modules/attendance/shift_progress.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/model.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/settings/mobile_settings.hpp"
#include "util/ids.hpp"

namespace tandor::attendance {

namespace {

// Type written by a manual clock-out.
constexpr const char* kClockOut = "clock_out";

AuditActor actor_of(const Principal& who) { return {who.user_id, who.full_name}; }

// Takes the staff member's lock. An unknown id, or one from another organisation, is a not-found
// error.
StaffMember require_staff(soci::session& sql, const Principal& who, const std::string& staff_id) {
  auto staff = lock_staff(sql, who.org_id, staff_id);
  if (!staff) throw not_found("That staff member was not found.");
  return *staff;
}

// A person is in from a clock-in until an out-type event; breaks keep them in.
bool leaves_in(const std::optional<ClockEventRow>& latest) {
  // No event at all means out. After clock_in and then a break the person is still in; an out-type
  // event ends it.
  return latest && !scheduling::is_clock_out_type(latest->event_type);
}

void audit_event(soci::session& sql, const Principal& who, const char* action,
                 const std::optional<ClockEventRow>& before,
                 const std::optional<ClockEventRow>& after, EpochMs now) {
  // The id comes from before when it is present and from after otherwise; every caller here passes
  // at least one.
  const auto& id = before ? before->id : after->id;
  record_audit(sql,
               {who.org_id, actor_of(who), action, "clock_events", id,
                before ? std::optional(event_audit_json(*before)) : std::nullopt,
                after ? std::optional(event_audit_json(*after)) : std::nullopt},
               now);
}

// occurred_at and created_at both start at now; adjusted_by and original_occurred_at stay unset
// until an adjustment.
ClockEventRow new_event(const Principal& who, const std::string& staff_id,
                        std::optional<std::string> shift_id, const char* type, EpochMs now) {
  ClockEventRow e;
  e.id = new_uuid();
  e.org_id = who.org_id;
  e.staff_id = staff_id;
  e.shift_id = std::move(shift_id);
  e.event_type = type;
  e.occurred_at = now;
  e.created_at = now;
  return e;
}

// An event with no shift has no shift status to refresh.
void refresh(soci::session& sql, const Principal& who, const std::optional<std::string>& shift_id,
             EpochMs now) {
  if (shift_id) refresh_shift_status(sql, who.org_id, *shift_id, actor_of(who), now);
}

}  // namespace

std::string clock_in(Database& db, const Principal& who, const ManualClock& call, EpochMs now) {
  return db.in_transaction([&](soci::session& sql) {
    const auto staff = require_staff(sql, who, call.staff_id);
    std::optional<std::string> shift_id = call.shift_id;
    if (shift_id) {
      // lock_shift reports false for an unknown shift, so the find_shift result below can be used
      // without a check.
      if (!lock_shift(sql, who.org_id, *shift_id)) throw not_found("That shift was not found.");
      const auto shift = scheduling::find_shift(sql, who.org_id, *shift_id);
      if (shift->status == scheduling::kCancelled)
        throw conflict("A cancelled shift can't be clocked into.");
      if (shift->status == scheduling::kDraft) {
        throw conflict("A draft shift can't be clocked into; publish it first.");
      }
      if (!is_assigned(sql, who.org_id, *shift_id, staff.id)) {
        throw conflict(staff.full_name + " is not assigned to this shift.");
      }
    }
    // Checked after the shift checks, so a bad shift is reported before an inactive person.
    if (!staff.active) throw conflict(staff.full_name + " is not an active staff member.");
    if (leaves_in(latest_event(sql, who.org_id, staff.id))) {
      throw conflict(staff.full_name + " is already clocked in.");
    }
    if (!shift_id) {
      // A clock-in naming no shift takes the one under way or starting within
      // the organisation's early clock-in window.
      const auto early_ms = settings::read_mobile_settings(sql, who.org_id).early_clock_in_ms();
      // The call may find no shift; the event is then recorded with none.
      shift_id = shift_to_clock_into(sql, who.org_id, staff.id, now, early_ms);
      // A found shift that cannot be locked is dropped, and the clock-in goes ahead without a
      // shift.
      if (shift_id && !lock_shift(sql, who.org_id, *shift_id)) shift_id.reset();
    }
    auto e = new_event(who, staff.id, shift_id, scheduling::kClockIn, now);
    insert_event(sql, e);
    audit_event(sql, who, "created", std::nullopt, e, now);
    refresh(sql, who, e.shift_id, now);
    return e.id;
  });
}

std::string clock_out(Database& db, const Principal& who, const ManualClock& call, EpochMs now) {
  return db.in_transaction([&](soci::session& sql) {
    const auto staff = require_staff(sql, who, call.staff_id);
    if (call.shift_id && !lock_shift(sql, who.org_id, *call.shift_id)) {
      throw not_found("That shift was not found.");
    }
    if (!leaves_in(latest_event(sql, who.org_id, staff.id))) {
      throw conflict(staff.full_name + " is not clocked in.");
    }
    // The stretch being closed belongs to the shift of the latest clock-in.
    const auto opened = latest_clock_in(sql, who.org_id, staff.id);
    const auto shift_id = opened ? opened->shift_id : std::nullopt;
    // A clock-in with no shift compared with a named shift counts as unequal, so that is a
    // conflict as well.
    if (call.shift_id && call.shift_id != shift_id) {
      throw conflict(staff.full_name + " is not clocked in on that shift.");
    }
    // The shift lock is taken here only when the call named none; a named shift was already locked
    // above and equals shift_id.
    if (shift_id && !call.shift_id) lock_shift(sql, who.org_id, *shift_id);
    auto e = new_event(who, staff.id, shift_id, kClockOut, now);
    insert_event(sql, e);
    audit_event(sql, who, "created", std::nullopt, e, now);
    refresh(sql, who, e.shift_id, now);
    return e.id;
  });
}

std::string adjust_event(Database& db, const Principal& who, const std::string& event_id,
                         EpochMs new_time, EpochMs now) {
  // Checked before any transaction is opened.
  if (new_time > now) throw bad_request("The new time can't be in the future.");
  return db.in_transaction([&](soci::session& sql) {
    auto found = find_event(sql, who.org_id, event_id);
    if (!found) throw not_found("That clock event was not found.");
    const auto staff = require_staff(sql, who, found->staff_id);
    // Read again under the person's lock: another correction may have run.
    auto e = find_event(sql, who.org_id, event_id);
    if (!e) throw not_found("That clock event was not found.");
    if (e->shift_id) lock_shift(sql, who.org_id, *e->shift_id);
    // The new time must lie between the person's neighbouring events, ends included. With
    // neighbours at 09:00 and 12:00, 12:00 is accepted and 12:30 is refused.
    const auto around = neighbours_of(sql, *e);
    if ((around.before && new_time < *around.before) ||
        (around.after && new_time > *around.after)) {
      throw conflict(
          "That time would put " + staff.full_name +
          "'s clock events out of order; it must lie between the events before and after it.");
    }
    const auto before = *e;
    // Only the first adjustment sets original_occurred_at, so later corrections keep the time that
    // was first recorded.
    if (!e->original_occurred_at) e->original_occurred_at = e->occurred_at;
    e->occurred_at = new_time;
    e->adjusted_by = who.user_id;
    update_event_time(sql, *e);
    audit_event(sql, who, "updated", before, *e, now);
    refresh(sql, who, e->shift_id, now);
    return e->id;
  });
}

void remove_event(Database& db, const Principal& who, const std::string& event_id, EpochMs now) {
  db.in_transaction([&](soci::session& sql) {
    const auto found = find_event(sql, who.org_id, event_id);
    if (!found) throw not_found("That clock event was not found.");
    // Called only for the lock and the not-found check; its result is not used.
    require_staff(sql, who, found->staff_id);
    const auto e = find_event(sql, who.org_id, event_id);
    if (!e) throw not_found("That clock event was not found.");
    if (e->shift_id) lock_shift(sql, who.org_id, *e->shift_id);
    delete_event(sql, who.org_id, e->id);
    audit_event(sql, who, "deleted", *e, std::nullopt, now);
    // The shift of the deleted event is refreshed so its status no longer counts that event.
    refresh(sql, who, e->shift_id, now);
  });
}

}  // namespace tandor::attendance
