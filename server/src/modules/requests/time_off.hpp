// Time off: whole calendar days ("yyyy-MM-dd", both ends included) in the
// organisation's zone. A pending request changes nothing; an approved one
// takes the person out of recommendations and open shifts for those days but
// never unassigns a shift they hold. Each function works inside the caller's
// transaction with its audit entries and notifications; refusals are
// ApiErrors thrown before anything is written.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "audit/audit_log.hpp"
#include "time/clock.hpp"

namespace tandor::requests {

// vacation, sick, personal, other.
bool is_time_off_kind(const std::string& word);

// Staff side. 400 for an unknown kind, a malformed date, an end before the
// start or a start before today; 409 when it overlaps the person's own
// pending or approved request. Returns the request's id.
std::string request_time_off(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                             const std::string& kind, const std::string& start_date,
                             const std::string& end_date, const std::optional<std::string>& reason,
                             EpochMs now);
// Staff side: a pending request, or an approved one before its first day.
void withdraw_time_off(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                       const std::string& request_id, EpochMs now);

// Office, on pending requests. Approval also declines the person's pending
// claims on shifts inside the range, and returns the shifts the person still
// holds there (the JSON array of the approval reply).
nlohmann::json approve_time_off(soci::session& sql, const std::string& org_id, const std::string& request_id,
                                const std::optional<std::string>& manager_note, const AuditActor& actor,
                                EpochMs now);
void decline_time_off(soci::session& sql, const std::string& org_id, const std::string& request_id,
                      const std::optional<std::string>& manager_note, const AuditActor& actor, EpochMs now);

// The instants [from, to) of the days first..last in `zone`.
struct DaySpan {
  EpochMs from = 0;
  EpochMs to = 0;
};
DaySpan day_span(const std::string& zone, const std::string& first, const std::string& last);

}  // namespace tandor::requests
