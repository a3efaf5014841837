// The dashboard's money figures over a report range (money.hpp has the
// rules): the summary by service type, client and staff member, and the
// revenue and cost per day, week or month in the organisation's zone.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "modules/reporting/money_inputs.hpp"
#include "modules/reporting/report_range.hpp"

namespace tandor::reporting {

enum class Bucket { day, week, month };

// {"revenue","cost","margin" (dollars), the same in *_cents,
//  "by_service": [{service_type_id, name, revenue, cost, revenue_cents, cost_cents}],
//  "by_client": [{client_id, name, revenue, revenue_cents}],
//  "by_staff": [{staff_id, name, cost, cost_cents}]}
// Each list ranked by its amount (by_service: revenue, then cost), highest
// first, then by name. Shifts without a service type are listed under
// "Unspecified" (service_type_id null); shifts without a client are in no
// by_client row.
nlohmann::json financial_summary(const MoneyInputs& in, const ReportRange& range);

// [{"bucket": "yyyy-MM-dd" (the bucket's first day), "revenue", "cost",
//   "revenue_cents", "cost_cents"}], one per bucket from the one holding
// `from` to the one holding `to`, empty buckets included. A shift counts in
// the bucket of its start; weeks start on Monday.
nlohmann::json financial_timeseries(const MoneyInputs& in, const ReportRange& range, Bucket bucket);

}  // namespace tandor::reporting
