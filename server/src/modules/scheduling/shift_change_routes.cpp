#include "modules/scheduling/routes.hpp"

namespace tandor::scheduling {

void register_shift_change_routes(Router&, const SchedulingDeps&) {}

}  // namespace tandor::scheduling
