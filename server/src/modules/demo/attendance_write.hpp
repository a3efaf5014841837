// The owner's in-app notices about the demo's missed shifts, as the
// missed-shift scan and staff explanations write them: "Missed shift" when a
// flag is raised, "Missed shift explained" when the person answers. Notices of
// flags the owner has reviewed are read (at the review).
#pragma once

#include <soci/session.h>

#include <string>

#include "modules/demo/plan.hpp"
#include "modules/demo/schedule_plan.hpp"

namespace tandor::demo {

void write_missed_shift_notices(soci::session& sql, const std::string& org_id,
                                const std::string& owner_id, const DemoPlan& plan,
                                const DemoSchedule& schedule);

}  // namespace tandor::demo
