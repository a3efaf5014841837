#include "modules/geocode/routes.hpp"

namespace tandor::geocode {

void register_routes(Router&, const Geocoder&) {}

}  // namespace tandor::geocode
