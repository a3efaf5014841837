// The SQL of missed-shift flags (rows of shift_no_shows): one flag per shift
// and person. Every query is scoped to the organisation; another
// organisation's ids read as absent.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::attendance {

inline constexpr const char* kPending = "pending";
inline constexpr const char* kWorked = "worked";

struct FlagRow {
  std::string id;
  std::string shift_id;
  std::string staff_id;
  std::string org_id;
  std::optional<std::string> note;        // the marker's note
  std::optional<std::string> flagged_by;  // none when the service flagged it
  EpochMs created_at = 0;                 // flagged at
  std::string resolution = kPending;
  std::optional<std::string> resolution_note;
  std::optional<std::string> resolved_by;  // user id of the last review
  std::optional<EpochMs> resolved_at;
  std::optional<EpochMs> staff_responded_at;
  std::optional<std::string> staff_reason_code;
  std::optional<std::string> staff_reason;
};

std::optional<FlagRow> find_flag(soci::session& sql, const std::string& org_id,
                                 const std::string& flag_id);
std::vector<FlagRow> flags_of_shift(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id);

// Writes a new flag unless the person is already flagged on the shift;
// true when written.
bool insert_flag_if_new(soci::session& sql, const FlagRow& f);
// Writes the review and the explanation members.
void update_flag(soci::session& sql, const FlagRow& f);
void delete_flag(soci::session& sql, const std::string& org_id, const std::string& flag_id);

// The flag as an audit entry's before or after data.
nlohmann::json flag_audit_json(const FlagRow& f);

// Which flags the list shows: one resolution (or every one), shifts starting
// in [from, to), one staff member's.
struct FlagFilter {
  std::optional<std::string> resolution;
  std::optional<EpochMs> from;
  std::optional<EpochMs> to;
  std::optional<std::string> staff_id;
  std::optional<std::string> flag_id;
};

// JSON text of the MissedShift list (docs/api.md), newest shift first.
std::string missed_shifts_json(soci::session& sql, const std::string& org_id,
                               const FlagFilter& filter);

struct FlagCounts {
  long long pending = 0;    // all flags awaiting review
  long long unexcused = 0;  // reviews recorded since `since`
  long long excused = 0;
  long long worked = 0;
};
FlagCounts flag_counts(soci::session& sql, const std::string& org_id, EpochMs since);

}  // namespace tandor::attendance
