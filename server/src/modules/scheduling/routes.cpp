/*
 * Registers the scheduling route groups called below on one router, all sharing the same
 * dependencies.
 */
#include "modules/scheduling/routes.hpp"

namespace tandor::scheduling {

void register_routes(Router& router, const SchedulingDeps& deps) {
  register_list_routes(router, deps);
  register_shift_routes(router, deps);
  register_series_routes(router, deps);
  register_assignment_routes(router, deps);
  register_staffing_routes(router, deps);
  register_recommendation_routes(router, deps);
  register_review_routes(router, deps);
}

}  // namespace tandor::scheduling
