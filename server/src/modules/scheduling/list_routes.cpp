// Range reads of the schedule: shifts, assignments and segments of the shifts
// that overlap [from, to) (list_queries.hpp).
#include <memory>

#include "http/api_error.hpp"
#include "http/json_text.hpp"
#include "modules/scheduling/list_queries.hpp"
#include "modules/scheduling/routes.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {

namespace {

// Replies stay bounded: the schedule asks for nine days, detail pages for seven.
constexpr EpochMs kLongestRange = 62LL * 24 * 3'600'000;

// `from` and `to` query instants; to after from, at most 62 days later.
ListRange read_range(const RequestContext& ctx) {
  const auto from = parse_instant(ctx.query_value("from"));
  const auto to = parse_instant(ctx.query_value("to"));
  if (!from) throw bad_request("from must be an ISO-8601 instant in UTC.");
  if (!to) throw bad_request("to must be an ISO-8601 instant in UTC.");
  if (*to <= *from) throw bad_request("to must be after from.");
  if (*to - *from > kLongestRange) throw bad_request("to must be at most 62 days after from.");
  return {*from, *to};
}

}  // namespace

void register_list_routes(Router& router, const SchedulingDeps& deps) {
  auto lists = std::make_shared<RangeLists>(deps.db);

  router.add("GET", "/api/shifts", Access::org_user, [lists](RequestContext& ctx) {
    const auto r = read_range(ctx);
    return json_text::reply(lists->shifts(ctx.user().org_id, r));
  });

  router.add("GET", "/api/shifts/for-staff/{staffId}", Access::org_user, [lists](RequestContext& ctx) {
    const auto r = read_range(ctx);
    auto out = lists->staff_shifts(ctx.user().org_id, ctx.params.at("staffId"), r);
    if (!out) throw not_found("That staff member was not found.");
    return json_text::reply(std::move(*out));
  });

  router.add("GET", "/api/shifts/for-client/{clientId}", Access::org_user, [lists](RequestContext& ctx) {
    const auto r = read_range(ctx);
    auto out = lists->client_shifts(ctx.user().org_id, ctx.params.at("clientId"), r);
    if (!out) throw not_found("That client was not found.");
    return json_text::reply(std::move(*out));
  });

  router.add("GET", "/api/shifts/assignments", Access::org_user, [lists](RequestContext& ctx) {
    const auto r = read_range(ctx);
    return json_text::reply(lists->assignments(ctx.user().org_id, r));
  });

  router.add("GET", "/api/shifts/segments", Access::org_user, [lists](RequestContext& ctx) {
    const auto r = read_range(ctx);
    return json_text::reply(lists->segments(ctx.user().org_id, r));
  });
}

}  // namespace tandor::scheduling
