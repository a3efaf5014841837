// POST /api/test/attendance-scan: runs one pass of the attendance scan now,
// for black-box tests that move the test clock. Registered only with
// --test-clock.
#include <chrono>

#include "http/api_error.hpp"
#include "modules/attendance/scan_test_route.hpp"

namespace tandor::attendance {

void register_scan_test_route(Router& router, AttendanceScanner& scanner) {
  router.add("POST", "/api/test/attendance-scan", Access::open, [&scanner](RequestContext&) {
    const auto started = std::chrono::steady_clock::now();
    const auto result = scanner.run_now(10'000);
    if (!result) return Reply::json({{"ran", false}});
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    return Reply::json({{"ran", true},
                        {"pass_ms", took.count()},
                        {"flagged", result->flagged},
                        {"claims_expired", result->claims_expired},
                        {"alerts", result->alerts}});
  });
}

}  // namespace tandor::attendance
