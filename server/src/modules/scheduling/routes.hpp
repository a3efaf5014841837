// The schedule's REST interface: /api/shifts, /api/series and /api/jobs.
#pragma once

#include "auth/access_control.hpp"
#include "db/database.hpp"
#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::jobs {
class JobQueue;
}

namespace tandor::scheduling {

struct SchedulingDeps {
  Database& db;
  const AccessControl& access;
  const Clock& clock;
  jobs::JobQueue& jobs;
};

void register_routes(Router& router, const SchedulingDeps& deps);

// One function per group of routes, each in its own file.
void register_shift_routes(Router& router, const SchedulingDeps& deps);     // shift_routes.cpp
void register_shift_change_routes(Router& router, const SchedulingDeps& deps);  // shift_change_routes.cpp
void register_assignment_routes(Router& router, const SchedulingDeps& deps);    // assignment_routes.cpp
void register_recommendation_routes(Router& router, const SchedulingDeps& deps);  // recommendation_routes.cpp
void register_series_routes(Router& router, const SchedulingDeps& deps);    // series_routes.cpp
void register_list_routes(Router& router, const SchedulingDeps& deps);      // list_routes.cpp
void register_staffing_routes(Router& router, const SchedulingDeps& deps);  // staffing_routes.cpp
void register_review_routes(Router& router, const SchedulingDeps& deps);    // review_routes.cpp

}  // namespace tandor::scheduling
