#include "modules/clients/routes.hpp"

namespace tandor::clients {

void register_routes(Router&, Database&, const AccessControl&, const Clock&) {}

}  // namespace tandor::clients
