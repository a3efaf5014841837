#include "modules/locations/routes.hpp"

namespace tandor::locations {

void register_routes(Router&, Database&, const AccessControl&, const Clock&) {}

}  // namespace tandor::locations
