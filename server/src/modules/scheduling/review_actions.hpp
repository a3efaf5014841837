// The time review's writes: payroll and billing approval of many shifts at
// once, and marking a person as a no-show on a shift. Each runs in one
// transaction with its audit entries; bad input writes nothing.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "http/request_context.hpp"
#include "time/clock.hpp"

namespace tandor::scheduling {

// 25,000 ids of 36 characters fit the default 1 MiB request body.
inline constexpr size_t kMaxShiftIds = 25'000;

// The `shift_ids` member: a list of id texts (duplicates dropped, order kept),
// at most kMaxShiftIds; empty only when `allow_empty`.
std::vector<std::string> read_shift_ids(const nlohmann::json& body, bool allow_empty);

// Body {shift_ids, approval_type: "payroll" | "billing", approved}. Every id
// must be a shift of the caller's organisation (400 otherwise). Sets the flag
// on each shift where it differs, with an "updated" audit entry per shift
// changed; returns how many changed.
int approve_shifts(Database& db, const Principal& who, const nlohmann::json& body, EpochMs now);

// Body {staff_id, note}. The person must be assigned to the shift (400) and
// have no clock-in on it; the shift must have started and not be cancelled,
// and the person not already flagged (409 each). Records the flag; the shift
// becomes `missed` when nobody assigned to it has clocked in. One "updated"
// audit entry whose new data names the flagged person under "no_show".
void mark_no_show(Database& db, const Principal& who, const std::string& shift_id,
                  const nlohmann::json& body, EpochMs now);

}  // namespace tandor::scheduling
