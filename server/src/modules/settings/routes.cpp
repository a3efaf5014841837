#include "modules/settings/routes.hpp"

namespace tandor::settings {

void register_routes(Router&, Database&, const AccessControl&, const Clock&) {}

}  // namespace tandor::settings
