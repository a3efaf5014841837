#pragma once

#include "http/router.hpp"
#include "time/clock.hpp"

namespace tandor::testing {

// POST /api/test/clock {"advance_seconds": n}. Registered only when the server
// runs with the test clock, so black-box tests can let codes and tokens expire.
void register_routes(Router& router, AdjustableClock& clock);

}  // namespace tandor::testing
