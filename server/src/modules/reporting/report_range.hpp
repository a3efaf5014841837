// The `from` and `to` query instants every report, money figure and audit
// read takes. A record is in the range when its instant (a shift's start, an
// audit entry's time) lies in [from, to], both ends included: the client sends
// 00:00:00 of the first day and 23:59:59 of the last, so consecutive ranges
// never count a shift twice.
#pragma once

#include <string>

#include "http/request_context.hpp"
#include "time/clock.hpp"

namespace tandor::reporting {

struct ReportRange {
  EpochMs from = 0;
  EpochMs to = 0;  // from <= to
};

// The longest range accepted, so one request's work stays bounded.
inline constexpr EpochMs kLongestRange = 400LL * 24 * 3'600'000;

// Throws a 400 ApiError with a sentence when either is missing or malformed,
// from is after to, or the range passes 400 days.
ReportRange read_report_range(const RequestContext& ctx);

}  // namespace tandor::reporting
