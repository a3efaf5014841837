// The attendance picture of the demo schedule, laid over the planned shifts:
// staff who use the phone app clock from it (a device id, and the phone's
// position at a site with a geofence centre), and per unit of scale a few
// people are at work now (one on a break), one is running late on a shift
// under way, and six shifts of the last seven days were missed, with staff
// explanations and the office's reviews in various states.
#pragma once

#include "modules/demo/plan.hpp"
#include "modules/demo/schedule_plan.hpp"
#include "time/clock.hpp"

namespace tandor::demo {

// Changes and adds shifts of `schedule`; the same for the same plan and now.
void plan_attendance(DemoSchedule& schedule, const DemoPlan& plan, int scale, EpochMs now);

}  // namespace tandor::demo
