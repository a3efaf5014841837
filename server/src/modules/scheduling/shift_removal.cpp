/*
 * Handles removal requests for shifts. remove_shifts_in_scope reads mode, scope and reason, then
 * checks the acted-on shift: its state for cancel, its business activity for delete, and then the
 * cancel cut-off. It then walks scope_targets, cancelling or deleting each one and recording an
 * audit entry, and finally caps the series when the scope reached past one shift.
 * void_pending_claims runs for every changed target (before the row goes on delete), so claimants
 * are told. All of this runs on the caller's session.
 */
#include "modules/scheduling/shift_removal.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "modules/scheduling/business_activity.hpp"
#include "modules/scheduling/cutoffs.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/scheduling/scope.hpp"
#include "modules/scheduling/series_cap.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "notifications/notifications.hpp"
#include "util/text.hpp"

namespace tandor::scheduling {

namespace {

RemovalMode read_mode(const nlohmann::json& body) {
  const auto word = optional_text(body, "mode", 20);
  // Absent mode means cancel; the wire word delete maps to RemovalMode::remove.
  if (!word || *word == "cancel") return RemovalMode::cancel;
  if (*word == "delete") return RemovalMode::remove;
  throw bad_request("mode must be cancel or delete.");
}

std::optional<std::string> read_reason(const nlohmann::json& body) {
  const auto text = optional_text(body, "reason", kMaxReasonChars);
  if (!text) return std::nullopt;
  auto t = trim(*text);
  if (t.empty()) return std::nullopt;
  return t;
}

// Refuses a delete that would remove a record of work or money.
void require_no_activity(soci::session& sql, const Shift& acted, bool series_wide, Scope scope,
                         EpochMs now) {
  // A single shift is judged on its own.
  if (!series_wide) {
    if (auto activity = business_activity(sql, acted)) {
      throw conflict("This shift can't be deleted: it " + *activity + ".");
    }
    return;
  }
  // The chosen range: the acted-on shift and every occurrence from where the
  // scope starts reaching, whatever its state.
  const EpochMs from = scope == Scope::this_and_future ? std::max(acted.start_at, now) : now;
  auto range = series_shifts_from(sql, acted.org_id, *acted.series_id, from);
  // The acted-on shift may start before from (for example, when it has already begun), so it is
  // added to the range and checked too.
  if (std::none_of(range.begin(), range.end(), [&](const Shift& s) { return s.id == acted.id; })) {
    range.push_back(acted);
  }
  const Shift* last = nullptr;
  std::string last_activity;
  for (const auto& s : range) {
    // The range is sorted by start except for the appended shift, so this keeps the
    // latest-starting shift that has activity and skips queries for earlier ones. On equal starts,
    // the later one in the list wins.
    if (last && s.start_at < last->start_at) continue;
    if (auto activity = business_activity(sql, s)) {
      last = &s;
      last_activity = *activity;
    }
  }
  if (!last) return;
  // The date in the message is shown in that last shift's zone, found from its own location.
  const auto zone = shift_zone(sql, acted.org_id, last->location_id);
  throw conflict("This series can't be deleted from here: the shift on " +
                 moment_text(zone, last->start_at) + " " + last_activity +
                 ". Delete from after that shift instead.");
}

}  // namespace

void void_pending_claims(soci::session& sql, const Shift& shift, const std::string& what, EpochMs now) {
  std::vector<std::string> claimants;
  {
    soci::rowset<std::string> rows =
        (sql.prepare << "SELECT st.user_id FROM shift_claims c JOIN staff st ON st.id = c.staff_id "
                        "WHERE c.org_id = :org AND c.shift_id = :shift AND c.status = 'pending' "
                        "AND st.user_id IS NOT NULL",
         soci::use(shift.org_id), soci::use(shift.id));
    for (const auto& user : rows) claimants.push_back(user);
  }
  // If nothing was cancelled, there is no one to tell.
  if (cancel_pending_claims(sql, shift.org_id, shift.id, now) == 0) return;
  if (claimants.empty()) return;
  const auto when = moment_text(shift_zone(sql, shift.org_id, shift.location_id), shift.start_at);
  for (const auto& user : claimants) {
    add_notification(sql, shift.org_id, user, "Shift no longer available",
                     "The shift on " + when + " that you asked to pick up " + what + ".", now);
  }
}

RemovalCount remove_shifts_in_scope(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id, const nlohmann::json& body,
                                    const AuditActor& actor, EpochMs now) {
  const auto scope = read_scope(body, Scope::this_only);
  const auto mode = read_mode(body);
  // A reason is ignored for delete.
  const auto reason = mode == RemovalMode::cancel ? read_reason(body) : std::nullopt;

  const auto acted = find_shift(sql, org_id, shift_id);
  if (!acted) throw not_found("That shift was not found.");
  // A shift outside any series is acted on alone, whatever scope was asked for.
  const bool series_wide = scope != Scope::this_only && acted->series_id.has_value();
  if (mode == RemovalMode::cancel) {
    // These state checks apply to the acted-on shift only.
    if (acted->status == kCancelled) throw conflict("This shift is already cancelled.");
    if (acted->status == kCompleted) throw conflict("A completed shift can't be cancelled.");
  } else {
    require_no_activity(sql, *acted, series_wide, scope, now);
  }
  const auto policy = settings::read_shift_policy(sql, org_id);
  // If the acted-on shift is inside the cut-off, the whole request is refused.
  require_outside_cutoff(Gate::cancel, policy.cancel_cutoff_minutes, acted->start_at, now);

  RemovalCount result{mode, {}};
  const auto targets = scope_targets(sql, *acted, series_wide ? scope : Scope::this_only, now);
  for (size_t i = 0; i < targets.size(); ++i) {
    const Shift& before = targets[i];
    // Other targets inside their own cut-off are skipped and counted rather than failing the
    // request; the first target is not rechecked.
    if (i > 0 && inside_cutoff(policy.cancel_cutoff_minutes, before.start_at, now)) {
      ++result.count.skipped;
      continue;
    }
    if (mode == RemovalMode::cancel) {
      Shift after = before;
      after.status = kCancelled;
      after.cancellation_reason = reason;
      after.updated_at = now;
      update_shift(sql, after);
      void_pending_claims(sql, after, "was cancelled", now);
      record_audit(sql,
                   {org_id, actor, "cancelled", "shifts", after.id, shift_audit_json(before),
                    shift_audit_json(after)},
                   now);
    } else {
      // Claims and audit are handled before the row goes, while the shift can still be read.
      void_pending_claims(sql, before, "was removed from the schedule", now);
      record_audit(sql,
                   {org_id, actor, "deleted", "shifts", before.id, shift_audit_json(before),
                    std::nullopt},
                   now);
      delete_shift_row(sql, org_id, before.id);
    }
    ++result.count.changed;
  }
  // The series is capped once, after the loop, at the start the scope reaches.
  if (series_wide) cap_series(sql, org_id, *acted->series_id, scope_reach_start(*acted, scope, now), now);
  return result;
}

}  // namespace tandor::scheduling
