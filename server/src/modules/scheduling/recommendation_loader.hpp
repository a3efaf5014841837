// Reads what the recommendation rules need for one shift, with one set query
// per fact (staff, required skills, skills held, availability, pay rates,
// time off, other assigned shifts) and no per-person queries, then scores and
// ranks every active staff member of the organisation.
#pragma once

#include <soci/session.h>

#include <string>
#include <vector>

#include "modules/scheduling/model.hpp"
#include "modules/scheduling/recommendations.hpp"

namespace tandor::scheduling {

// Candidates for `shift`, ranked. Left out: inactive staff and anyone with
// approved time off on a day (in the organisation's zone) the shift touches.
// Staff already assigned to the shift stay in the list, scored like everyone
// else (the shift panel reads their missing skills from it); their assignment
// to this shift is neither a conflict nor counted in their week.
std::vector<Recommendation> load_recommendations(soci::session& sql, const Shift& shift);

}  // namespace tandor::scheduling
