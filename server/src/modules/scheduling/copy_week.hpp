// Copying one week's manually created shifts into another week as drafts.
#pragma once

#include <date/date.h>
#include <soci/session.h>

#include <string>

#include "audit/audit_log.hpp"
#include "time/clock.hpp"

namespace tandor::scheduling {

struct CopyWeekRequest {
  date::local_days source_week_start;  // a calendar day in the organisation's zone
  date::local_days target_week_start;
  bool copy_assignments = false;
};

struct CopyWeekResult {
  int shifts_created = 0;
  int duplicates_skipped = 0;
  int assignments_copied = 0;
  int assignments_skipped = 0;
};

// Copies, inside the caller's transaction, the shifts of the organisation that
// start in the seven days from source_week_start 00:00 (organisation zone),
// were created by hand (never a series occurrence) and are not cancelled. Each
// copy is a draft moved by the days between the two dates in wall-clock terms,
// so it keeps its local time of day across a daylight-saving change. A copy
// identical to a non-cancelled shift already there (same start, end, location,
// service type and client) is not made. With copy_assignments the source's
// staff are assigned again, except anyone inactive, on approved time off on
// the copy's local date or on another non-cancelled shift overlapping it.
CopyWeekResult copy_week(soci::session& sql, const std::string& org_id, const AuditActor& actor,
                         const CopyWeekRequest& request, EpochMs now);

// The instant `days` calendar days from `ms` at the same wall-clock time in
// `zone` (see wall_to_instant for times a daylight-saving change skips or repeats).
EpochMs move_wall_days(const std::string& zone, EpochMs ms, int days);

}  // namespace tandor::scheduling
