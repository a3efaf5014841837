// Business activity: what makes a shift a record that must be kept rather
// than removed. A shift with clock events, a payroll or billing approval, or
// that is in progress or completed can be cancelled at most, never deleted.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>

#include "modules/scheduling/model.hpp"

namespace tandor::scheduling {

// The first activity found on the shift, as the end of a sentence about it
// ("has clock activity", "has a payroll approval", "has a billing approval",
// "is in progress", "is completed"); nullopt when it has none.
std::optional<std::string> business_activity(soci::session& sql, const Shift& s);

// "Tue 3 Mar 2026 at 09:00": the instant as a wall-clock moment in `zone`,
// for sentences that name a shift.
std::string moment_text(const std::string& zone, EpochMs at);

}  // namespace tandor::scheduling
