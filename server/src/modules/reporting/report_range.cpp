/*
 * Parses the from and to query instants and answers 400 when either will not parse, when from is
 * after to, or when the range is longer than kLongestRange.
 */
#include "modules/reporting/report_range.hpp"

#include "http/api_error.hpp"
#include "time/instant.hpp"

namespace tandor::reporting {

ReportRange read_report_range(const RequestContext& ctx) {
  const auto from = parse_instant(ctx.query_value("from"));
  const auto to = parse_instant(ctx.query_value("to"));
  if (!from) throw bad_request("from must be an ISO-8601 instant in UTC.");
  if (!to) throw bad_request("to must be an ISO-8601 instant in UTC.");
  // A range where from equals to is accepted.
  if (*from > *to) throw bad_request("from must not be after to.");
  if (*to - *from > kLongestRange) throw bad_request("The range must be at most 400 days long.");
  return {*from, *to};
}

}  // namespace tandor::reporting
