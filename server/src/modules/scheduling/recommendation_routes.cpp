#include "modules/scheduling/routes.hpp"

namespace tandor::scheduling {

void register_recommendation_routes(Router&, const SchedulingDeps&) {}

}  // namespace tandor::scheduling
