// Storing the demo schedule: series with their segments, shifts with their
// assignments, segments, clock events and no-show flags, each kind as one
// prepared statement bound to vectors of column values (see write.hpp).
#pragma once

#include <soci/session.h>

#include <string>

#include "modules/demo/schedule_plan.hpp"
#include "time/clock.hpp"

namespace tandor::demo {

// created_by: the owner, named as the author of every series and shift.
void write_schedule(soci::session& sql, const std::string& org_id, const std::string& created_by,
                    const DemoSchedule& schedule, EpochMs now);

}  // namespace tandor::demo
