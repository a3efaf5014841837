/*
 * Runs the life of a shift swap, from a staff member's request through the colleague's answer to
 * the office's approval or rejection. Every entry point reads the swap row, checks who is calling
 * and which status the swap is in, and then moves the status with a compare-and-set update that
 * only succeeds if the row still has the status that was read. An audit entry follows each move,
 * then notifications. Only approval touches the shift itself, removing the requester's assignment
 * and adding the colleague's. Callers supply the session and transaction, and errors are thrown as
 * ApiErrors.
 */
#include "modules/requests/swaps.hpp"

#include <soci/soci.h>

#include "http/api_error.hpp"
#include "modules/requests/people.hpp"
#include "modules/scheduling/assignment_rows.hpp"
#include "modules/scheduling/cutoffs.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "util/ids.hpp"

namespace tandor::requests {

namespace {

using scheduling::Shift;

// One swap_requests row as read back; target_id is empty when the swap names nobody yet.
struct Swap {
  std::string id;
  std::string shift_id;
  std::string requester_id;
  std::optional<std::string> target_id;
  std::string status;
};

// The two states a swap can still move out of. Any other status is treated as final by every
// decision below.
bool open_status(const std::string& s) { return s == "pending" || s == "accepted_by_staff"; }

// Looks up by organisation and id together, so another organisation's swap reads as absent. The
// indicator lets a NULL target stay an empty optional instead of becoming an empty string.
std::optional<Swap> find_swap(soci::session& sql, const std::string& org_id, const std::string& id) {
  Swap s;
  std::string target;
  soci::indicator target_ind = soci::i_null;
  sql << "SELECT id, shift_id, requester_staff_id, target_staff_id, status FROM swap_requests "
         "WHERE org_id = :org AND id = :id",
      soci::into(s.id), soci::into(s.shift_id), soci::into(s.requester_id), soci::into(target, target_ind),
      soci::into(s.status), soci::use(org_id), soci::use(id);
  if (!sql.got_data()) return std::nullopt;
  if (target_ind == soci::i_ok) s.target_id = target;
  return s;
}

Swap require_swap(soci::session& sql, const std::string& org_id, const std::string& id) {
  auto s = find_swap(sql, org_id, id);
  if (!s) throw not_found("That swap request was not found.");
  return std::move(*s);
}

// Uses the same not-found refusal style as require_swap, so a shift id from the wrong organisation
// is simply absent.
Shift require_shift(soci::session& sql, const std::string& org_id, const std::string& id) {
  auto s = scheduling::find_shift(sql, org_id, id);
  if (!s) throw not_found("That shift was not found.");
  return std::move(*s);
}

// A linear scan over the shift's current assignments.
bool holds(soci::session& sql, const std::string& org_id, const std::string& shift_id,
           const std::string& staff_id) {
  for (const auto& a : scheduling::assigned_staff(sql, org_id, shift_id)) {
    if (a.staff_id == staff_id) return true;
  }
  return false;
}

// A shift whose start equals now already counts as started, so a swap must be decided strictly
// before the start.
void require_swappable(const Shift& shift, EpochMs now) {
  if (shift.status == scheduling::kCancelled) throw conflict("This shift is cancelled.");
  if (shift.status == scheduling::kCompleted) throw conflict("This shift is completed.");
  if (shift.start_at <= now) throw conflict("This shift has already started.");
}

nlohmann::json swap_audit_json(const Swap& s, const std::string& status) {
  return {{"id", s.id},
          {"shift_id", s.shift_id},
          {"requester_staff_id", s.requester_id},
          {"target_staff_id", s.target_id ? nlohmann::json(*s.target_id) : nlohmann::json(nullptr)},
          {"status", status}};
}

// Moves the swap from one of the open states to `status` (setting the target
// when given); false when a decision made at the same time won.
bool settle(soci::session& sql, const Swap& before, const std::string& org_id, const char* status,
            const std::optional<std::string>& target, EpochMs now) {
  // When no new target is given, the old one is written back. The indicator sends NULL only when
  // neither exists, so withdrawing an open swap with no name keeps the column NULL rather than
  // setting it to an empty string. Accepting an open swap with no name passes the accepter's id,
  // which fills the column.
  long long at = now;
  std::string to = status;
  std::string target_id = target.value_or(before.target_id.value_or(""));
  soci::indicator target_ind = target || before.target_id ? soci::i_ok : soci::i_null;
  // The extra condition status = :from makes this a compare-and-set. If another decision changed
  // the row after find_swap read it, no row matches and the function returns false.
  soci::statement st =
      (sql.prepare << "UPDATE swap_requests SET status = :status, target_staff_id = :target, "
                      "decided_at = :now WHERE org_id = :org AND id = :id AND status = :from",
       soci::use(to), soci::use(target_id, target_ind), soci::use(at), soci::use(org_id),
       soci::use(before.id), soci::use(before.status));
  st.execute(true);
  return st.get_affected_rows() > 0;
}

void settle_or_refuse(soci::session& sql, const Swap& before, const std::string& org_id, const char* status,
                      const std::optional<std::string>& target, const AuditActor& actor, EpochMs now) {
  if (!settle(sql, before, org_id, status, target, now)) {
    throw conflict("This swap request was changed by someone else; reload and try again.");
  }
  // The after image gets the new target only when one was passed, which matches what settle wrote.
  // The audit action is the new status word itself.
  Swap after = before;
  if (target) after.target_id = target;
  record_audit(sql,
               {org_id, actor, status, "swap_requests", before.id, swap_audit_json(before, before.status),
                swap_audit_json(after, status)},
               now);
}

}  // namespace

std::string request_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                         const std::string& shift_id, const std::optional<std::string>& target_staff_id,
                         const std::optional<std::string>& note, EpochMs now) {
  // The checks run in this order so that the cheapest reason to refuse is reported first and
  // nothing is written until every check has passed.
  const auto requester = require_acting_member(sql, org_id, staff_id);
  const auto shift = require_shift(sql, org_id, shift_id);
  if (!holds(sql, org_id, shift.id, requester.id)) throw conflict("You are not on this shift.");
  require_swappable(shift, now);
  std::optional<Member> target;
  if (target_staff_id) {
    target = find_member(sql, org_id, *target_staff_id);
    if (!target || !target->active) throw bad_request("target_staff_id is not a known staff member.");
    if (target->id == requester.id) throw bad_request("Choose a colleague other than yourself to cover.");
    // A colleague who already holds the shift could not take it over, so the request is refused
    // here rather than at approval.
    if (holds(sql, org_id, shift.id, target->id)) {
      throw conflict(target->full_name + " is already on this shift.");
    }
  }
  // There can be only one open swap per requester and shift. A declined, cancelled or rejected
  // swap does not block a new request.
  int open = 0;
  sql << "SELECT COUNT(*) FROM swap_requests WHERE org_id = :org AND shift_id = :shift "
         "AND requester_staff_id = :staff AND status IN ('pending', 'accepted_by_staff')",
      soci::into(open), soci::use(org_id), soci::use(shift.id), soci::use(requester.id);
  if (open > 0) throw conflict("You have already asked to swap this shift.");

  Swap swap{new_uuid(), shift.id, requester.id, target ? std::optional(target->id) : std::nullopt, "pending"};
  long long at = now;
  std::string target_text = swap.target_id.value_or(""), note_text = note.value_or("");
  soci::indicator target_ind = swap.target_id ? soci::i_ok : soci::i_null;
  soci::indicator note_ind = note ? soci::i_ok : soci::i_null;
  sql << "INSERT INTO swap_requests (id, org_id, shift_id, requester_staff_id, target_staff_id, status, "
         "note, created_at) VALUES (:id, :org, :shift, :requester, :target, 'pending', :note, :now)",
      soci::use(swap.id), soci::use(org_id), soci::use(swap.shift_id), soci::use(swap.requester_id),
      soci::use(target_text, target_ind), soci::use(note_text, note_ind), soci::use(at);
  record_audit(sql,
               {org_id, actor_of(requester), "created", "swap_requests", swap.id, std::nullopt,
                swap_audit_json(swap, "pending")},
               now);
  // Only a named colleague is told. A swap that names nobody sends no notification when it is
  // created.
  if (target) {
    notify_member(sql, org_id, *target, "Shift swap request",
                  requester.full_name + " asked you to cover their shift on " + shift_moment(sql, shift) + ".",
                  now);
  }
  return swap.id;
}

void accept_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                 const std::string& swap_id, EpochMs now) {
  const auto member = require_acting_member(sql, org_id, staff_id);
  const auto swap = find_swap(sql, org_id, swap_id);
  // Someone else's named swap reads as absent, like another organisation's.
  if (!swap || swap->requester_id == member.id || (swap->target_id && *swap->target_id != member.id)) {
    throw not_found("That swap request was not found.");
  }
  // A swap that is already accepted_by_staff cannot be accepted again, so a second colleague
  // cannot take over an open swap someone else has claimed.
  if (swap->status != "pending") throw conflict("Only a swap waiting for an answer can be accepted.");
  const auto shift = require_shift(sql, org_id, swap->shift_id);
  require_swappable(shift, now);
  if (holds(sql, org_id, shift.id, member.id)) throw conflict("You are already on this shift.");
  // Passing member.id as the target records the accepter on a swap that named nobody; on a named
  // swap it rewrites the same id.
  settle_or_refuse(sql, *swap, org_id, "accepted_by_staff", member.id, actor_of(member), now);
  const auto moment = shift_moment(sql, shift);
  // If the requester's row is missing, the requester is not notified and neither are the deciders.
  if (const auto requester = find_member(sql, org_id, swap->requester_id)) {
    notify_member(sql, org_id, *requester, "Shift swap accepted",
                  member.full_name + " agreed to cover your shift on " + moment + ".", now);
    notify_deciders(sql, org_id, "swaps.manage", "Shift swap to review",
                    member.full_name + " agreed to cover " + requester->full_name + "'s shift on " + moment +
                        ".",
                    now);
  }
}

void decline_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                  const std::string& swap_id, EpochMs now) {
  const auto member = require_acting_member(sql, org_id, staff_id);
  const auto swap = find_swap(sql, org_id, swap_id);
  // Only a named target can decline. A swap that names nobody has no one to decline it, and it
  // stays open until it is withdrawn or rejected.
  if (!swap || !swap->target_id || *swap->target_id != member.id) {
    throw not_found("That swap request was not found.");
  }
  if (!open_status(swap->status)) throw conflict("This swap request is already " + swap->status + ".");
  const auto shift = require_shift(sql, org_id, swap->shift_id);
  // Declining does not call require_swappable, so a swap can still be declined after the shift has
  // started.
  settle_or_refuse(sql, *swap, org_id, "declined_by_staff", std::nullopt, actor_of(member), now);
  if (const auto requester = find_member(sql, org_id, swap->requester_id)) {
    notify_member(sql, org_id, *requester, "Shift swap declined",
                  member.full_name + " can't cover your shift on " + shift_moment(sql, shift) + ".", now);
  }
}

void withdraw_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                   const std::string& swap_id, EpochMs now) {
  const auto member = require_acting_member(sql, org_id, staff_id);
  const auto swap = find_swap(sql, org_id, swap_id);
  // Only the requester can withdraw, and any other caller gets not-found.
  if (!swap || swap->requester_id != member.id) throw not_found("That swap request was not found.");
  if (!open_status(swap->status)) throw conflict("This swap request is already " + swap->status + ".");
  const auto shift = require_shift(sql, org_id, swap->shift_id);
  settle_or_refuse(sql, *swap, org_id, "cancelled", std::nullopt, actor_of(member), now);
  if (swap->target_id) {
    if (const auto target = find_member(sql, org_id, *swap->target_id)) {
      notify_member(sql, org_id, *target, "Shift swap withdrawn",
                    member.full_name + " withdrew the swap of their shift on " + shift_moment(sql, shift) + ".",
                    now);
    }
  }
}

void approve_swap(soci::session& sql, const std::string& org_id, const std::string& swap_id,
                  const AuditActor& actor, EpochMs now) {
  const auto swap = require_swap(sql, org_id, swap_id);
  if (!open_status(swap.status)) throw conflict("This swap request is already " + swap.status + ".");
  // A named swap can be approved while it is still pending, before the colleague has answered.
  // Only a swap that names nobody must first be accepted.
  if (!swap.target_id) throw conflict("Nobody has agreed to cover this shift yet.");
  const auto shift = require_shift(sql, org_id, swap.shift_id);
  require_swappable(shift, now);
  const auto requester = find_member(sql, org_id, swap.requester_id);
  const auto target = find_member(sql, org_id, *swap.target_id);
  // Both people are re-read and re-checked here, because the assignments or the target's active
  // flag may have changed since the request was made.
  if (!requester || !target) throw not_found("That staff member was not found.");
  if (!holds(sql, org_id, shift.id, requester->id)) {
    throw conflict(requester->full_name + " is no longer on this shift.");
  }
  if (!target->active) throw conflict(target->full_name + " is inactive and can't be assigned to shifts.");
  if (holds(sql, org_id, shift.id, target->id)) throw conflict(target->full_name + " is already on this shift.");
  const auto cutoff = settings::read_shift_policy(sql, org_id).reassign_cutoff_minutes;
  // The organisation's reassignment cutoff comes on top of the has-not-started check. A shift too
  // close to its start is refused even though it has not begun.
  scheduling::require_outside_cutoff(scheduling::Gate::reassign, cutoff, shift.start_at, now);

  // The status is settled before the assignments change. If a decision made at the same time wins,
  // the throw happens before the shift is touched.
  settle_or_refuse(sql, swap, org_id, "approved", std::nullopt, actor, now);
  // The removal and the addition each get their own audit entry on the shift, separate from the
  // swap's entry.
  scheduling::remove_assignment(sql, org_id, shift.id, requester->id);
  record_audit(sql,
               {org_id, actor, "staff_unassigned", "shifts", shift.id,
                scheduling::assignment_audit_json(shift.id, {requester->id, requester->full_name, true}),
                std::nullopt},
               now);
  scheduling::add_assignment(sql, org_id, shift.id, target->id, now);
  record_audit(sql,
               {org_id, actor, "staff_assigned", "shifts", shift.id, std::nullopt,
                scheduling::assignment_audit_json(shift.id, {target->id, target->full_name, true})},
               now);
  const auto moment = shift_moment(sql, shift);
  notify_member(sql, org_id, *requester, "Shift swap approved",
                target->full_name + " now covers your shift on " + moment + ".", now);
  notify_member(sql, org_id, *target, "Shift swap approved",
                "You now cover " + requester->full_name + "'s shift on " + moment + ".", now);
}

void reject_swap(soci::session& sql, const std::string& org_id, const std::string& swap_id,
                 const AuditActor& actor, EpochMs now) {
  const auto swap = require_swap(sql, org_id, swap_id);
  if (!open_status(swap.status)) throw conflict("This swap request is already " + swap.status + ".");
  const auto shift = require_shift(sql, org_id, swap.shift_id);
  settle_or_refuse(sql, swap, org_id, "rejected", std::nullopt, actor, now);
  const auto moment = shift_moment(sql, shift);
  // This iterates over the requester and the optional target together, skipping the target when
  // the swap names nobody and skipping anyone whose row is gone.
  for (const auto& id : {std::optional(swap.requester_id), swap.target_id}) {
    if (!id) continue;
    if (const auto m = find_member(sql, org_id, *id)) {
      notify_member(sql, org_id, *m, "Shift swap rejected",
                    "The swap of the shift on " + moment + " was not approved.", now);
    }
  }
}

}  // namespace tandor::requests
