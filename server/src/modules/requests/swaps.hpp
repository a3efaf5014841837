// Shift swaps: a staff member asks to hand a shift they hold to a colleague,
// the colleague accepts or declines, and the office approves (which moves the
// shift) or rejects. Each function works inside the caller's transaction with
// its audit entries and notifications; refusals are ApiErrors thrown before
// anything is written. Staff-side functions take the acting staff member's id.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>

#include "audit/audit_log.hpp"
#include "time/clock.hpp"

namespace tandor::requests {

// Staff side. A pending swap of a shift the requester holds and that has not
// started; target_staff_id names the colleague asked to cover, or nobody.
// Returns the swap's id.
std::string request_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                         const std::string& shift_id, const std::optional<std::string>& target_staff_id,
                         const std::optional<std::string>& note, EpochMs now);
// By the named colleague, or by any active colleague when nobody was named
// (who then becomes the target): status accepted_by_staff.
void accept_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                 const std::string& swap_id, EpochMs now);
// By the named colleague: status declined_by_staff.
void decline_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                  const std::string& swap_id, EpochMs now);
// The requester withdraws a pending or accepted swap: status cancelled.
void withdraw_swap(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                   const std::string& swap_id, EpochMs now);

// Office. Approval moves the shift from the requester to the covering
// colleague; it needs a named colleague, a requester who still holds the
// shift and a shift that has not started. Both decisions take a swap that is
// pending or accepted by the colleague.
void approve_swap(soci::session& sql, const std::string& org_id, const std::string& swap_id,
                  const AuditActor& actor, EpochMs now);
void reject_swap(soci::session& sql, const std::string& org_id, const std::string& swap_id,
                 const AuditActor& actor, EpochMs now);

}  // namespace tandor::requests
