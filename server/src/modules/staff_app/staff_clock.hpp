// Clock events a staff member makes from the phone: clock in, start and end a
// break, clock out, in that order. Each runs in one transaction with its audit
// entry (attributed to the staff member) and brings the shift's clock-driven
// status up to date, as the office's clock calls do.
#pragma once

#include <optional>
#include <string>

#include "db/database.hpp"
#include "http/request_context.hpp"
#include "modules/staff_app/geofence.hpp"
#include "time/clock.hpp"

namespace tandor::staff_app {

struct StaffClockCall {
  std::string type;  // clock_in, clock_out, break_start, break_end
  std::optional<std::string> shift_id;
  std::optional<Position> position;  // where the phone was, when it said
  std::optional<std::string> device_id;
};

// Returns the new event's id. Refusals, before anything is written:
// 404 for an `{org}` that is not the caller's membership or a shift the
// organisation does not have; 403 when the organisation switched clocking
// from the app off (or break tracking, for break_start); 409 for an event out
// of order, a shift the caller is not on or that cannot be clocked into, and
// a position outside the fence (the sentence names the distance and the
// radius); 400 when the fence applies and no position was sent.
//
// The fence (the mobile settings' geofence) applies to clock_in and
// clock_out on a shift whose location has both coordinates; never to breaks
// or to a clock-in tied to no shift. A clock-in without shift_id takes the
// caller's shift under way, else the one starting soonest within the early
// clock-in window; with none it is tied to no shift.
std::string staff_clock(Database& db, const StaffPrincipal& who, const std::string& org_id,
                        const StaffClockCall& call, EpochMs now);

}  // namespace tandor::staff_app
