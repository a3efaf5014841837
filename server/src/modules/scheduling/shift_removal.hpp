// Cancelling and deleting shifts (DELETE /api/shifts/{id}), and voiding the
// pending pickup claims of shifts that stop being claimable.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <string>

#include "audit/audit_log.hpp"
#include "modules/scheduling/model.hpp"
#include "modules/scheduling/shift_update.hpp"

namespace tandor::scheduling {

enum class RemovalMode { cancel, remove };

struct RemovalCount {
  RemovalMode mode = RemovalMode::cancel;
  ShiftChangeCount count;
};

// Reads the body ({scope, reason, mode}; every member optional: this_only,
// no reason, cancel) and applies it inside the caller's transaction.
//
// cancel: the acted-on shift and the scope's other targets become
// `cancelled` with the reason (trimmed; blank means none); 409 when the
// acted-on shift is already cancelled or completed.
// delete: the rows go (assignments, segments and claims with them); 409 when
// the acted-on shift has business activity, or for a series-wide scope when
// any shift of the chosen range has, naming the last such shift.
// Both: 404 for an unknown shift, 403 inside the cancel cut-off (other
// occurrences inside theirs are skipped); pending claims are voided and their
// claimants told; a series-wide scope caps the series' rule at the earliest
// start it reaches.
RemovalCount remove_shifts_in_scope(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id, const nlohmann::json& body,
                                    const AuditActor& actor, EpochMs now);

// Cancels the shift's pending claims and tells each claimant with a staff-side
// login, in an in-app notification, that the shift `what` ("was cancelled",
// "is no longer open for pickup", …).
void void_pending_claims(soci::session& sql, const Shift& shift, const std::string& what, EpochMs now);

}  // namespace tandor::scheduling
