/*
 * Registers an open endpoint that moves the shared AdjustableClock forward by a non-negative whole
 * number of seconds and replies with the clock's new time. Later reads of that clock see the
 * advance.
 */
#include "modules/testing/routes.hpp"

#include "http/api_error.hpp"
#include "time/instant.hpp"

namespace tandor::testing {

void register_routes(Router& router, AdjustableClock& clock) {
  router.add("POST", "/api/test/clock", Access::open, [&clock](RequestContext& ctx) {
    const auto& b = ctx.json();
    if (!b.contains("advance_seconds") || !b["advance_seconds"].is_number_integer() ||
        b["advance_seconds"].get<long long>() < 0) {
      throw bad_request("advance_seconds must be a whole number of seconds, 0 or more.");
    }
    // Seconds become milliseconds, the clock's unit, so 90 adds 90000 to the offset.
    clock.advance(b["advance_seconds"].get<long long>() * 1000);
    return Reply::json({{"now", format_instant(clock.now_ms())}});
  });
}

}  // namespace tandor::testing
