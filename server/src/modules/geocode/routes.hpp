#pragma once

#include "geocode/geocoder.hpp"
#include "http/router.hpp"

namespace tandor::geocode {

// GET /api/geocode/search?q=…&limit=…
void register_routes(Router& router, const Geocoder& geocoder);

}  // namespace tandor::geocode
