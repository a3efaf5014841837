// Keeps a shift's status in step with its clock events (in_progress on the
// first clock-in, completed once everyone expected is out again), inside the
// caller's transaction, with an audit entry when it changes. Missed-shift
// flags of people who have clocked in on the shift are deleted first.
#pragma once

#include <soci/session.h>

#include <string>

#include "audit/audit_log.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

void refresh_shift_status(soci::session& sql, const std::string& org_id,
                          const std::string& shift_id, const AuditActor& actor, EpochMs now);

}  // namespace tandor::attendance
