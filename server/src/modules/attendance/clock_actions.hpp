// Clock events made and corrected in the office: manual clock-in and
// clock-out, a corrected time, a removed event. Each runs in one transaction
// with its audit entries and brings the shift's clock-driven status up to date.
#pragma once

#include <optional>
#include <string>

#include "db/database.hpp"
#include "http/request_context.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

struct ManualClock {
  std::string staff_id;
  std::optional<std::string> shift_id;
};

// Each returns the id of the event written or changed. Refusals: 404 for a
// staff member, shift or event the organisation does not have; 409 for a
// clock-in while in, a clock-out while out, and the other sentences below.
std::string clock_in(Database& db, const Principal& who, const ManualClock& call, EpochMs now);
std::string clock_out(Database& db, const Principal& who, const ManualClock& call, EpochMs now);
std::string adjust_event(Database& db, const Principal& who, const std::string& event_id,
                         EpochMs new_time, EpochMs now);
void remove_event(Database& db, const Principal& who, const std::string& event_id, EpochMs now);

}  // namespace tandor::attendance
