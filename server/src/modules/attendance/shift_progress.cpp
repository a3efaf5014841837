/*
 * Recomputes a shift's status after clock activity, in the caller's session. It loads the shift,
 * deletes the flags of anyone now clocked in, and asks status_from_clock for a new status. Only
 * when that returns one does it write the shift and an audit entry.
 */
#include "modules/attendance/shift_progress.hpp"

#include "modules/attendance/missed_shifts.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"

namespace tandor::attendance {

void refresh_shift_status(soci::session& sql, const std::string& org_id,
                          const std::string& shift_id, const AuditActor& actor, EpochMs now) {
  auto shift = scheduling::find_shift(sql, org_id, shift_id);
  // A shift that is not found changes nothing, and its flags stay as they are.
  if (!shift) return;
  // A clock-in, however late, rules out that person's missed-shift flag.
  rule_out_flags_of_clocked_in(sql, org_id, shift_id, actor, now);
  const auto wanted = scheduling::status_from_clock(
      shift->status, scheduling::clock_progress(sql, org_id, shift_id));
  if (!wanted) return;
  // The before-image is taken before the status is changed, so the audit entry holds both states.
  const auto before = scheduling::shift_audit_json(*shift);
  shift->status = *wanted;
  shift->updated_at = now;
  scheduling::update_shift(sql, *shift);
  record_audit(
      sql,
      {org_id, actor, "updated", "shifts", shift_id, before, scheduling::shift_audit_json(*shift)},
      now);
}

}  // namespace tandor::attendance
