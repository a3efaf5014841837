// Replaying the planned requests through the requests services, inside the
// seeding transaction, so their rows, audit entries and notifications are
// exactly what staff and the office would have made: staff steps act as the
// staff member, office decisions as the owner. A step the service refuses
// (the plan met a rule it did not foresee) is skipped with its request.
#pragma once

#include <soci/session.h>

#include <string>

#include "modules/demo/requests_plan.hpp"

namespace tandor::demo {

struct RequestCounts {
  int swaps = 0, claims = 0, time_off = 0;
};

RequestCounts write_requests(soci::session& sql, const std::string& org_id,
                             const std::string& owner_id, const std::string& owner_name,
                             const DemoRequests& requests);

}  // namespace tandor::demo
