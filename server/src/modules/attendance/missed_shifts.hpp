// Missed shifts as the office reviews them and staff explain them. A flag
// exists only for a person with no clock-in on the shift: a clock-in, however
// late, rules the flag out (it is deleted, whatever its review said; the audit
// entry keeps what it was). The shift is `missed` while flags stand and
// nobody assigned clocked in; a review of `worked` makes it `completed`.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>

#include "audit/audit_log.hpp"
#include "db/database.hpp"
#include "http/request_context.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

// Outcomes of a review, and the explanation codes staff choose from.
bool is_outcome(const std::string& word);
bool is_reason_code(const std::string& word);

// Records a review (unexcused, excused or worked) with an optional note, which
// may change an earlier one. 404 for a flag the organisation does not have.
// Returns the MissedShift as JSON text.
std::string resolve_missed_shift(Database& db, const Principal& who, const std::string& flag_id,
                                 const std::string& outcome,
                                 const std::optional<std::string>& note, EpochMs now);

// Deletes the flag ("this wasn't a no-show"); a missed shift left without
// flags is published again.
void remove_missed_shift(Database& db, const Principal& who, const std::string& flag_id,
                         EpochMs now);

// The staff member's explanation of their own flag (a known reason code, an
// optional text of at most kMaxExplanationChars); it may be given again. 404 for
// a flag that is not theirs, 400 for an unknown code. Managers are notified.
// Returns the MissedShift as JSON text.
inline constexpr size_t kMaxExplanationChars = 1000;
std::string explain_missed_shift(Database& db, const std::string& org_id,
                                 const std::string& staff_id, const std::string& flag_id,
                                 const std::string& reason_code,
                                 const std::optional<std::string>& reason, EpochMs now);

// Inside a clock change's transaction: deletes the flags of people who now
// have a clock-in on the shift.
void rule_out_flags_of_clocked_in(soci::session& sql, const std::string& org_id,
                                  const std::string& shift_id, const AuditActor& actor,
                                  EpochMs now);

// The status a shift's flags give it while nobody assigned has clocked in:
// published without flags, completed when one was reviewed as worked, else
// missed. A shift with clock-ins, a draft and a cancelled shift are left alone.
void settle_flagged_shift(soci::session& sql, const std::string& org_id,
                          const std::string& shift_id, const AuditActor& actor, EpochMs now);

// One MissedShift as JSON text.
std::string missed_shift_json(soci::session& sql, const std::string& org_id,
                              const std::string& flag_id);

}  // namespace tandor::attendance
