// The test-only route that runs an attendance scan pass on demand.
#pragma once

#include "http/router.hpp"
#include "modules/attendance/attendance_scan.hpp"

namespace tandor::attendance {

void register_scan_test_route(Router& router, AttendanceScanner& scanner);

}  // namespace tandor::attendance
