/*
 * Carries out office reviews, removals and staff explanations of missed-shift flags, each in one
 * transaction. Each one locks the flag's shift, writes the flag through the store and records an
 * audit entry. Reviews and removals then re-derive the shift's status through
 * settle_flagged_shift. Clock changes call rule_out_flags_of_clocked_in inside their own
 * transaction to drop flags of people who have since clocked in. Replies read the flag back
 * through missed_shifts_json, so they show the row as written.
 */
#include "modules/attendance/missed_shifts.hpp"

#include <soci/soci.h>

#include <array>
#include <algorithm>

#include "http/api_error.hpp"
#include "modules/attendance/manager_notices.hpp"
#include "modules/attendance/missed_shift_store.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/model.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "util/text.hpp"

namespace tandor::attendance {

namespace {

// The words accepted for a review and for a staff explanation; the 400 error texts below list the
// same words.
constexpr std::array<const char*, 3> kOutcomes = {"unexcused", "excused", kWorked};
constexpr std::array<const char*, 6> kReasonCodes = {
    "sick", "emergency", "transport", "forgot_to_clock_in", "not_scheduled", "other"};

template <size_t N>
bool one_of(const std::array<const char*, N>& words, const std::string& word) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

AuditActor actor_of(const Principal& who) { return {who.user_id, who.full_name}; }

// Precondition: before or after must be set. The entry's id is taken from before when there is
// one.
void audit_flag(soci::session& sql, const std::string& org_id, const AuditActor& actor,
                const char* action, const std::optional<FlagRow>& before,
                const std::optional<FlagRow>& after, EpochMs now) {
  const auto& id = before ? before->id : after->id;
  record_audit(sql,
               {org_id, actor, action, "shift_no_shows", id,
                before ? std::optional(flag_audit_json(*before)) : std::nullopt,
                after ? std::optional(flag_audit_json(*after)) : std::nullopt},
               now);
}

// Reads the flag, takes the shift's row lock, then reads the flag again. A clock change that held
// the lock may have deleted the flag in the meantime, and the second read sees that. The lock is
// requested only on PostgreSQL; other backends run the plain select.
FlagRow require_flag(soci::session& sql, const std::string& org_id, const std::string& flag_id) {
  auto f = find_flag(sql, org_id, flag_id);
  if (!f) throw not_found("That missed shift was not found.");
  // The shift's row lock orders this change after any clock call on the shift.
  std::string id;
  sql << std::string("SELECT id FROM shifts WHERE org_id = :org AND id = :id") +
             (sql.get_backend_name() == "postgresql" ? " FOR UPDATE" : ""),
      soci::into(id), soci::use(org_id), soci::use(f->shift_id);
  f = find_flag(sql, org_id, flag_id);
  if (!f) throw not_found("That missed shift was not found.");
  return *f;
}

// Takes the shift by value, so the audit before snapshot and the changed copy differ. When the
// status already matches, it writes nothing and records no audit entry.
void set_status(soci::session& sql, scheduling::Shift shift, const std::string& status,
                const AuditActor& actor, EpochMs now) {
  if (shift.status == status) return;
  const auto before = scheduling::shift_audit_json(shift);
  shift.status = status;
  shift.updated_at = now;
  scheduling::update_shift(sql, shift);
  record_audit(sql,
               {shift.org_id, actor, "updated", "shifts", shift.id, before,
                scheduling::shift_audit_json(shift)},
               now);
}

}  // namespace

bool is_outcome(const std::string& word) { return one_of(kOutcomes, word); }
bool is_reason_code(const std::string& word) { return one_of(kReasonCodes, word); }

// An empty result "[]" has size 2 and gives null, which is also what a flag of another
// organisation yields.
std::string missed_shift_json(soci::session& sql, const std::string& org_id,
                              const std::string& flag_id) {
  FlagFilter only;
  only.flag_id = flag_id;
  auto list = missed_shifts_json(sql, org_id, only);
  // "[{…}]" → "{…}"
  return list.size() > 2 ? list.substr(1, list.size() - 2) : std::string("null");
}

// Order of checks: a missing, draft or cancelled shift is left alone, then any assigned clock-in
// leaves the status unchanged, and only then do the flags decide. Example: two flags, one reviewed
// as worked, give completed; two pending flags give missed; no flags on a missed shift give
// published.
void settle_flagged_shift(soci::session& sql, const std::string& org_id,
                          const std::string& shift_id, const AuditActor& actor, EpochMs now) {
  auto shift = scheduling::find_shift(sql, org_id, shift_id);
  if (!shift || shift->status == scheduling::kDraft || shift->status == scheduling::kCancelled) return;
  if (scheduling::any_assigned_clocked_in(sql, org_id, shift_id)) return;
  const auto flags = flags_of_shift(sql, org_id, shift_id);
  std::string wanted = scheduling::kMissed;
  if (flags.empty()) {
    // Only a shift the flags made missed goes back; others keep their status.
    if (shift->status != scheduling::kMissed) return;
    wanted = scheduling::kPublished;
  } else if (std::any_of(flags.begin(), flags.end(),
                         [](const FlagRow& f) { return f.resolution == kWorked; })) {
    wanted = scheduling::kCompleted;
  }
  set_status(sql, *shift, wanted, actor, now);
}

// The outcome is checked before the transaction opens. A new review replaces the earlier one, and
// the status follows it: changing worked to unexcused takes a completed shift back to missed when
// no other flag is worked.
std::string resolve_missed_shift(Database& db, const Principal& who, const std::string& flag_id,
                                 const std::string& outcome,
                                 const std::optional<std::string>& note, EpochMs now) {
  if (!is_outcome(outcome)) throw bad_request("resolution must be unexcused, excused or worked.");
  return db.in_transaction([&](soci::session& sql) {
    auto f = require_flag(sql, who.org_id, flag_id);
    const auto before = f;
    f.resolution = outcome;
    f.resolution_note = note;
    f.resolved_by = who.user_id;
    f.resolved_at = now;
    update_flag(sql, f);
    audit_flag(sql, who.org_id, actor_of(who), "updated", before, f, now);
    settle_flagged_shift(sql, who.org_id, f.shift_id, actor_of(who), now);
    return missed_shift_json(sql, who.org_id, f.id);
  });
}

// The audit entry keeps the removed flag as its before data. settle then publishes the shift if it
// was missed and no flags remain.
void remove_missed_shift(Database& db, const Principal& who, const std::string& flag_id,
                         EpochMs now) {
  db.in_transaction([&](soci::session& sql) {
    const auto f = require_flag(sql, who.org_id, flag_id);
    delete_flag(sql, who.org_id, f.id);
    audit_flag(sql, who.org_id, actor_of(who), "deleted", f, std::nullopt, now);
    settle_flagged_shift(sql, who.org_id, f.shift_id, actor_of(who), now);
  });
}

// Both the code and the length of the reason are checked before any database work.
std::string explain_missed_shift(Database& db, const std::string& org_id,
                                 const std::string& staff_id, const std::string& flag_id,
                                 const std::string& reason_code,
                                 const std::optional<std::string>& reason, EpochMs now) {
  if (!is_reason_code(reason_code)) {
    throw bad_request(
        "reason_code must be sick, emergency, transport, forgot_to_clock_in, not_scheduled or "
        "other.");
  }
  if (reason && utf8_length(*reason) > kMaxExplanationChars) {
    throw bad_request("reason must be at most 1000 characters.");
  }
  return db.in_transaction([&](soci::session& sql) {
    auto f = require_flag(sql, org_id, flag_id);
    // A flag of another staff member in the organisation gets the same not_found as an unknown id.
    if (f.staff_id != staff_id) throw not_found("That missed shift was not found.");
    // The staff member's name, and their user id when one is linked, form the audit actor; without
    // a linked user the actor has no user id.
    std::string name;
    soci::indicator user_i = soci::i_null;
    std::string user;
    sql << "SELECT full_name, user_id FROM staff WHERE org_id = :org AND id = :id",
        soci::into(name), soci::into(user, user_i), soci::use(org_id), soci::use(staff_id);
    const auto before = f;
    f.staff_responded_at = now;
    f.staff_reason_code = reason_code;
    f.staff_reason = reason;
    update_flag(sql, f);
    const AuditActor actor{user_i == soci::i_ok ? std::optional(user) : std::nullopt, name};
    audit_flag(sql, org_id, actor, "updated", before, f, now);
    // Managers are notified only when the shift is still found, but the explanation is saved
    // either way. The shift's status is not changed here.
    if (const auto shift = scheduling::find_shift(sql, org_id, f.shift_id)) {
      notify_managers(sql, org_id, "Missed shift explained",
                      name + " explained the missed shift on " +
                          shift_moment_and_place(sql, *shift) +
                          ". It is waiting for review under Attendance.",
                      now);
    }
    return missed_shift_json(sql, org_id, f.id);
  });
}

// Each flag's person is checked separately, so flags of people still without a clock-in remain.
// The shift's status is not settled here.
void rule_out_flags_of_clocked_in(soci::session& sql, const std::string& org_id,
                                  const std::string& shift_id, const AuditActor& actor,
                                  EpochMs now) {
  for (const auto& f : flags_of_shift(sql, org_id, shift_id)) {
    if (!scheduling::has_clocked_in(sql, org_id, shift_id, f.staff_id)) continue;
    delete_flag(sql, org_id, f.id);
    audit_flag(sql, org_id, actor, "deleted", f, std::nullopt, now);
  }
}

}  // namespace tandor::attendance
