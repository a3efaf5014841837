// Open-shift claims: a staff member asks to take a published shift flagged
// open for pickup; the office (or the policy's auto-approve) decides. Each
// function works inside the caller's transaction and writes its audit entries
// and notifications there; refusals are ApiErrors thrown before anything is
// written. Staff-side functions take the acting staff member's id.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>

#include "audit/audit_log.hpp"
#include "time/clock.hpp"

namespace tandor::requests {

// Staff side. A new pending claim (409 when the shift is not open, is not
// published, has started, the person already holds it, already has a pending
// claim on it or is on approved time off that day). With the policy's
// auto-approve on, an eligible claim is approved at once by the service:
// the person has every required skill, no overlapping shift, the shift is
// outside the reassign cut-off and it would not pass their weekly hours
// limit. Returns the claim's id.
std::string create_claim(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                         const std::string& shift_id, const std::optional<std::string>& note,
                         EpochMs now);
// Staff side: the claimant withdraws their own pending claim (status cancelled).
void withdraw_claim(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                    const std::string& claim_id, EpochMs now);

// Office. Approving assigns the claimant, turns the shift's pickup off and
// declines the shift's other pending claims (their staff are told). 409 for a
// claim that is not pending or a shift that has started, is cancelled or
// completed; 403 inside the reassign cut-off.
void approve_claim(soci::session& sql, const std::string& org_id, const std::string& claim_id,
                   const AuditActor& actor, EpochMs now);
void decline_claim(soci::session& sql, const std::string& org_id, const std::string& claim_id,
                   const AuditActor& actor, EpochMs now);

// Pending claims on shifts that have started (start at or before `now`) become
// expired and their staff are told; of one organisation, or of all when
// org_id is nullopt. Returns how many. Safe to run again at any time.
int expire_started_claims(soci::session& sql, const std::optional<std::string>& org_id, EpochMs now);

}  // namespace tandor::requests
