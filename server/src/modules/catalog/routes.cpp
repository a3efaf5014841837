#include "modules/catalog/routes.hpp"

namespace tandor::catalog {

void register_routes(Router&, Database&, const AccessControl&, const Clock&) {}

}  // namespace tandor::catalog
