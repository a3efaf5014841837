#include "modules/scheduling/routes.hpp"

namespace tandor::scheduling {

void register_review_routes(Router&, const SchedulingDeps&) {}

}  // namespace tandor::scheduling
