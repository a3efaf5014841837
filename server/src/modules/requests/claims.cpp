/*
 * Runs the lifecycle of a shift claim: create, withdraw, approve, decline, and expire once the
 * shift has started. Every move out of pending goes through settle, a conditional update that
 * succeeds only while the claim is still pending, so two racing decisions leave one winner.
 * Approval, by a manager or by the auto-approval policy at creation, goes through approve_checked.
 * It settles the claim, assigns the person, closes the shift to pickup and declines the shift's
 * other pending claims.
 */
#include "modules/requests/claims.hpp"

#include <soci/soci.h>

#include <vector>

#include "http/api_error.hpp"
#include "modules/requests/claim_flags.hpp"
#include "modules/requests/people.hpp"
#include "modules/scheduling/assignment_rows.hpp"
#include "modules/scheduling/cutoffs.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "util/ids.hpp"

namespace tandor::requests {

namespace {

using scheduling::Shift;

struct Claim {
  std::string id;
  std::string shift_id;
  std::string staff_id;
  std::string status;
};

// Looks the claim up within the organisation, so an id from another organisation is not found.
// got_data is false when no row matched.
std::optional<Claim> find_claim(soci::session& sql, const std::string& org_id, const std::string& id) {
  Claim c;
  sql << "SELECT id, shift_id, staff_id, status FROM shift_claims WHERE org_id = :org AND id = :id",
      soci::into(c.id), soci::into(c.shift_id), soci::into(c.staff_id), soci::into(c.status),
      soci::use(org_id), soci::use(id);
  if (!sql.got_data()) return std::nullopt;
  return c;
}

Claim require_claim(soci::session& sql, const std::string& org_id, const std::string& id) {
  auto c = find_claim(sql, org_id, id);
  if (!c) throw not_found("That claim was not found.");
  return std::move(*c);
}

Shift require_shift(soci::session& sql, const std::string& org_id, const std::string& id) {
  auto s = scheduling::find_shift(sql, org_id, id);
  if (!s) throw not_found("That shift was not found.");
  return std::move(*s);
}

nlohmann::json claim_audit_json(const Claim& c, const std::string& status) {
  return {{"id", c.id}, {"shift_id", c.shift_id}, {"staff_id", c.staff_id}, {"status", status}};
}

// Moves a claim out of `pending`; false when it was not pending any more (a
// decision made at the same time won).
bool settle(soci::session& sql, const std::string& org_id, const std::string& id, const char* status,
            EpochMs now) {
  long long at = now;
  std::string to = status;
  soci::statement st = (sql.prepare << "UPDATE shift_claims SET status = :status, decided_at = :now "
                                       "WHERE org_id = :org AND id = :id AND status = 'pending'",
                        soci::use(to), soci::use(at), soci::use(org_id), soci::use(id));
  // The WHERE clause requires status pending, so a claim already settled by another call updates
  // no row and settle returns false.
  st.execute(true);
  return st.get_affected_rows() > 0;
}

void record_settled(soci::session& sql, const std::string& org_id, const Claim& c, const char* status,
                    const AuditActor& actor, EpochMs now) {
  // The audit action is the new status itself. The before and after documents differ only in
  // status.
  record_audit(sql,
               {org_id, actor, status, "shift_claims", c.id, claim_audit_json(c, c.status),
                claim_audit_json(c, status)},
               now);
}

// Refusals shared by the office's approval and the policy's.
void require_assignable(soci::session& sql, const Shift& shift, const Member& member, EpochMs now) {
  // The checks run in this order, so a cancelled shift is reported as cancelled even if it has
  // also started. A shift starting exactly now counts as started.
  if (shift.status == scheduling::kCancelled) throw conflict("This shift is cancelled.");
  if (shift.status == scheduling::kCompleted) throw conflict("This shift is completed.");
  if (shift.start_at <= now) throw conflict("This shift has already started, so its claims have expired.");
  if (!member.active) throw conflict(member.full_name + " is inactive and can't be assigned to shifts.");
  // Time off is judged by days in the organisation's zone, not the zone of the shift's location.
  const auto zone = scheduling::org_zone(sql, shift.org_id);
  if (on_approved_time_off(sql, shift.org_id, zone, member.id, shift.start_at, shift.end_at)) {
    throw conflict(member.full_name + " has approved time off on the day of this shift.");
  }
}

// The approval itself, once every check has passed.
void approve_checked(soci::session& sql, const Claim& claim, const Shift& shift, const Member& member,
                     const AuditActor& actor, EpochMs now) {
  const auto& org = shift.org_id;
  // Settling comes first, so a claim lost to a concurrent decision throws before any assignment or
  // shift change is written.
  if (!settle(sql, org, claim.id, "approved", now)) throw conflict("This claim was decided already.");
  record_settled(sql, org, claim, "approved", actor, now);

  // The assignment is audited only when add_assignment reports true.
  if (scheduling::add_assignment(sql, org, shift.id, member.id, now)) {
    record_audit(sql,
                 {org, actor, "staff_assigned", "shifts", shift.id, std::nullopt,
                  scheduling::assignment_audit_json(shift.id, {member.id, member.full_name, true})},
                 now);
  }
  // Closing pickup stops new claims, since create_claim refuses a shift that is not open for
  // pickup. The shift is written and audited only when it was open.
  if (shift.open_for_pickup) {
    Shift after = shift;
    after.open_for_pickup = false;
    after.updated_at = now;
    scheduling::update_shift(sql, after);
    record_audit(sql,
                 {org, actor, "updated", "shifts", shift.id, scheduling::shift_audit_json(shift),
                  scheduling::shift_audit_json(after)},
                 now);
  }

  // Computed once and reused by every notification below.
  const auto moment = shift_moment(sql, shift);
  // All pending claims are read before any is settled, so no update runs while the select is still
  // being fetched. They are declined oldest first.
  std::vector<Claim> others;
  {
    // shift_id and status are preset because the query returns only id and staff_id. The approved
    // claim is no longer pending, so it is not in the list.
    Claim c;
    c.shift_id = shift.id;
    c.status = "pending";
    soci::statement st = (sql.prepare << "SELECT id, staff_id FROM shift_claims WHERE org_id = :org "
                                         "AND shift_id = :shift AND status = 'pending' ORDER BY created_at, id",
                          soci::into(c.id), soci::into(c.staff_id), soci::use(org), soci::use(shift.id));
    st.execute();
    while (st.fetch()) others.push_back(c);
  }
  for (const auto& other : others) {
    // A claim withdrawn or decided meanwhile is skipped, with no audit record or notification.
    if (!settle(sql, org, other.id, "declined", now)) continue;
    record_settled(sql, org, other, "declined", actor, now);
    if (const auto m = find_member(sql, org, other.staff_id)) {
      notify_member(sql, org, *m, "Shift claim declined",
                    "The shift on " + moment + " that you asked to pick up went to a colleague.", now);
    }
  }
  notify_member(sql, org, member, "Shift claim approved",
                "You have the shift on " + moment + " that you asked to pick up.", now);
}

// Whether the policy may approve this claim without a manager.
bool auto_approvable(soci::session& sql, const Shift& shift, const Member& member, EpochMs now) {
  // Any failed condition returns false, and the claim then waits for a manager. The conditions are
  // the policy switch, the reassign cutoff, missing skills, an overlapping shift and the weekly
  // limit. outside_availability plays no part.
  const auto policy = settings::read_shift_policy(sql, shift.org_id);
  if (!policy.open_shift_auto_approve) return false;
  if (scheduling::inside_cutoff(policy.reassign_cutoff_minutes, shift.start_at, now)) return false;
  if (!scheduling::missing_skills(sql, shift.org_id, shift.service_type_id, member.id).empty()) return false;
  if (has_overlapping_shift(sql, shift, member.id)) return false;
  const auto basis = read_flag_basis(sql, shift.org_id);
  // The weekly count uses the zone of the shift's location, while the flag basis carries the
  // organisation's zone.
  const auto zone = scheduling::shift_zone(sql, shift.org_id, shift.location_id);
  return !claim_flags(sql, basis, shift, zone, member.id).would_exceed_weekly_limit;
}

}  // namespace

std::string create_claim(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                         const std::string& shift_id, const std::optional<std::string>& note,
                         EpochMs now) {
  // Refusals are checked before anything is written, in this order: shift state and pickup, start
  // time, existing assignment, a pending claim by the same person, then approved time off.
  const auto member = require_acting_member(sql, org_id, staff_id);
  const auto shift = require_shift(sql, org_id, shift_id);
  if (shift.status != scheduling::kPublished || !shift.open_for_pickup) {
    throw conflict("This shift is not open for pickup.");
  }
  if (shift.start_at <= now) throw conflict("This shift has already started.");
  for (const auto& a : scheduling::assigned_staff(sql, org_id, shift.id)) {
    if (a.staff_id == member.id) throw conflict("You are already on this shift.");
  }
  // Only a pending claim blocks a new one, so a person declined or withdrawn earlier can claim the
  // same shift again.
  int pending = 0;
  sql << "SELECT COUNT(*) FROM shift_claims WHERE org_id = :org AND shift_id = :shift "
         "AND staff_id = :staff AND status = 'pending'",
      soci::into(pending), soci::use(org_id), soci::use(shift.id), soci::use(member.id);
  if (pending > 0) throw conflict("You have already asked to pick up this shift.");
  if (on_approved_time_off(sql, org_id, scheduling::org_zone(sql, org_id), member.id, shift.start_at,
                           shift.end_at)) {
    throw conflict("You have approved time off on the day of this shift.");
  }

  Claim claim{new_uuid(), shift.id, member.id, "pending"};
  long long at = now;
  std::string note_text = note.value_or("");
  soci::indicator note_ind = note ? soci::i_ok : soci::i_null;
  sql << "INSERT INTO shift_claims (id, org_id, shift_id, staff_id, status, note, created_at) "
         "VALUES (:id, :org, :shift, :staff, 'pending', :note, :now)",
      soci::use(claim.id), soci::use(org_id), soci::use(claim.shift_id), soci::use(claim.staff_id),
      soci::use(note_text, note_ind), soci::use(at);
  // The created record is audited before any auto-approval, so the trail shows created, then
  // approved.
  record_audit(sql,
               {org_id, actor_of(member), "created", "shift_claims", claim.id, std::nullopt,
                claim_audit_json(claim, "pending")},
               now);

  // Auto-approval runs in the same session with the system as actor. Otherwise notify_deciders is
  // called for the claims.manage permission.
  if (auto_approvable(sql, shift, member, now)) {
    approve_checked(sql, claim, shift, member, AuditActor::system(), now);
  } else {
    notify_deciders(sql, org_id, "claims.manage", "Open shift claimed",
                    member.full_name + " asked to pick up the shift on " + shift_moment(sql, shift) + ".",
                    now);
  }
  return claim.id;
}

void withdraw_claim(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                    const std::string& claim_id, EpochMs now) {
  const auto member = require_acting_member(sql, org_id, staff_id);
  const auto claim = find_claim(sql, org_id, claim_id);
  // A claim belonging to someone else is reported as not found, the same as a missing one.
  if (!claim || claim->staff_id != member.id) throw not_found("That claim was not found.");
  if (claim->status != "pending") throw conflict("Only a pending claim can be withdrawn.");
  // The status check gives a precise message, and settle still guards against a decision made
  // between the read and the update.
  if (!settle(sql, org_id, claim->id, "cancelled", now)) throw conflict("This claim was decided already.");
  record_settled(sql, org_id, *claim, "cancelled", actor_of(member), now);
}

void approve_claim(soci::session& sql, const std::string& org_id, const std::string& claim_id,
                   const AuditActor& actor, EpochMs now) {
  const auto claim = require_claim(sql, org_id, claim_id);
  if (claim.status != "pending") throw conflict("This claim is already " + claim.status + ".");
  const auto shift = require_shift(sql, org_id, claim.shift_id);
  const auto member = find_member(sql, org_id, claim.staff_id);
  if (!member) throw not_found("That staff member was not found.");
  // A manager's approval adds the assignability checks and the reassign cutoff gate, both of which
  // throw, before approving.
  require_assignable(sql, shift, *member, now);
  const auto cutoff = settings::read_shift_policy(sql, org_id).reassign_cutoff_minutes;
  scheduling::require_outside_cutoff(scheduling::Gate::reassign, cutoff, shift.start_at, now);
  approve_checked(sql, claim, shift, *member, actor, now);
}

void decline_claim(soci::session& sql, const std::string& org_id, const std::string& claim_id,
                   const AuditActor& actor, EpochMs now) {
  const auto claim = require_claim(sql, org_id, claim_id);
  if (claim.status != "pending") throw conflict("This claim is already " + claim.status + ".");
  // The shift is loaded before settling, so a missing shift aborts with a 404 before the claim
  // changes. The shift then supplies the notification text.
  const auto shift = require_shift(sql, org_id, claim.shift_id);
  if (!settle(sql, org_id, claim.id, "declined", now)) throw conflict("This claim was decided already.");
  record_settled(sql, org_id, claim, "declined", actor, now);
  if (const auto m = find_member(sql, org_id, claim.staff_id)) {
    notify_member(sql, org_id, *m, "Shift claim declined",
                  "Your request to pick up the shift on " + shift_moment(sql, shift) + " was declined.",
                  now);
  }
}

int expire_started_claims(soci::session& sql, const std::optional<std::string>& org_id, EpochMs now) {
  struct Due {
    Claim claim;
    std::string org;
  };
  // Collected in full, oldest first, before any is settled, so the updates run only after the
  // select has finished.
  std::vector<Due> due;
  {
    Due d;
    d.claim.status = "pending";
    long long at = now;
    // With no org_id the bound text is empty and the first OR term matches every organisation. The
    // same string is bound to both placeholders.
    std::string org = org_id.value_or("");
    soci::statement st =
        (sql.prepare << "SELECT c.id, c.shift_id, c.staff_id, c.org_id FROM shift_claims c "
                        "JOIN shifts s ON s.id = c.shift_id WHERE c.status = 'pending' "
                        "AND s.start_at <= :now AND (CAST(:any_org AS TEXT) = '' OR c.org_id = :org) "
                        "ORDER BY c.created_at, c.id",
         soci::into(d.claim.id), soci::into(d.claim.shift_id), soci::into(d.claim.staff_id),
         soci::into(d.org), soci::use(at), soci::use(org), soci::use(org));
    st.execute();
    while (st.fetch()) due.push_back(d);
  }
  int expired = 0;
  for (const auto& d : due) {
    // A claim decided between the select and the update is skipped and not counted.
    if (!settle(sql, d.org, d.claim.id, "expired", now)) continue;
    ++expired;
    record_settled(sql, d.org, d.claim, "expired", AuditActor::system(), now);
    const auto shift = scheduling::find_shift(sql, d.org, d.claim.shift_id);
    const auto member = find_member(sql, d.org, d.claim.staff_id);
    // The person is notified only when both the shift and the member can still be found.
    if (shift && member) {
      notify_member(sql, d.org, *member, "Shift claim expired",
                    "The shift on " + shift_moment(sql, *shift) +
                        " started before your request to pick it up was decided.",
                    now);
    }
  }
  return expired;
}

}  // namespace tandor::requests
