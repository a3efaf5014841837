#include "modules/staff/routes.hpp"

namespace tandor::staff {

void register_routes(Router&, Database&, const AccessControl&, const Clock&) {}

}  // namespace tandor::staff
