// The scan's staff shift alerts: in-app notifications to assigned staff with
// a mobile login, each at most once per shift, person and type (recorded in
// shift_alerts_sent with the notification). An alert is due when its moment
// (the shift's start or end, moved by the type's offset) falls in the window
// (since, now] and the situation it names still holds at `now`:
//   starting_soon    before the start, not clocked in on the shift
//   overdue          after the start, not clocked in on it, shift not ended
//   missed_shift     the same, with its own offset
//   ending_soon      before the end, clocked in on the shift
//   missed_clockout  after the end, still clocked in on the shift
// So a pass after downtime sends only the alerts still worth sending.
#pragma once

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

// Returns how many alerts were written.
int send_shift_alerts(Database& db, EpochMs since, EpochMs now);

}  // namespace tandor::attendance
