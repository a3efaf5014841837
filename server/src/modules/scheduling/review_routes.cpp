// The time review: shift detail rows over a range, payroll and billing
// approval, the CSV export, a shift's clock events and marking a no-show.
#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "http/json_text.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/scheduling/review_actions.hpp"
#include "modules/scheduling/review_rows.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/shift_export.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {

namespace {

// The longest review range: more than a year of shifts with their staff and
// times is a report, and an unbounded one is a cheap way to make the service
// build replies of many megabytes.
constexpr EpochMs kMaxReviewRangeMs = 400LL * 24 * 3600 * 1000;

// Reads `from` and `to` from the query as UTC instants; both are required and `to` must be
// strictly later. The span may equal kMaxReviewRangeMs but not exceed it, so exactly 400 days
// passes and one millisecond more is a 400.
std::pair<EpochMs, EpochMs> read_range(const RequestContext& ctx) {
  const auto from = parse_instant(ctx.query_value("from"));
  const auto to = parse_instant(ctx.query_value("to"));
  if (!from) throw bad_request("from must be an ISO-8601 instant in UTC.");
  if (!to) throw bad_request("to must be an ISO-8601 instant in UTC.");
  if (*to <= *from) throw bad_request("to must be after from.");
  if (*to - *from > kMaxReviewRangeMs) throw bad_request("The range may span at most 400 days.");
  return {*from, *to};
}

// Wraps CSV text as a download: the Content-Disposition header asks the client to save it as
// shifts.csv.
Reply csv_reply(std::string body) {
  Reply r;
  r.content_type = "text/csv; charset=utf-8";
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"shifts.csv\"");
  r.body = std::move(body);
  return r;
}

}  // namespace

void register_review_routes(Router& router, const SchedulingDeps& deps) {
  auto& db = deps.db;
  const auto& access = deps.access;
  const auto& clock = deps.clock;

  // Returns detail rows for the caller's organisation over the range. Segments are not read, since
  // the JSON rows carry none.
  router.add("GET", "/api/shifts/details", Access::org_user, [&db](RequestContext& ctx) {
    const auto [from, to] = read_range(ctx);
    return json_text::reply(db.with_session([&](soci::session& sql) {
      return detail_rows_json(review_shifts_in_range(sql, ctx.user().org_id, from, to, false));
    }));
  });

  router.add("POST", "/api/shifts/approve", Access::org_user, [&db, &access, &clock](RequestContext& ctx) {
    // approve_shifts validates the body and does the writes. The log and reply carry only how many
    // shifts changed, which may be fewer than were sent.
    const int changed = approve_shifts(db, ctx.user(), ctx.json(), clock.now_ms());
    spdlog::info("shifts: user {} changed the approval of {} shift(s)", ctx.user().user_id, changed);
    return Reply::json({{"updated", changed}});
  });

  router.add("POST", "/api/shifts/export", Access::org_user, [&db](RequestContext& ctx) {
    const auto ids = read_shift_ids(ctx.json(), true);
    const auto& org = ctx.user().org_id;
    return csv_reply(db.with_session([&](soci::session& sql) {
      const auto shifts = review_shifts_by_id(sql, org, ids, true);
      // read_shift_ids already dropped duplicates, and review_shifts_by_id leaves out unknown ids
      // and other organisations' ids. Any size gap therefore means such an id was sent, and the
      // whole export is refused.
      if (shifts.size() != ids.size()) throw bad_request("shift_ids includes a shift that is not known.");
      return shifts_csv(shifts, org_zone(sql, org));
    }));
  });

  router.add("GET", "/api/shifts/{id}/clock-events", Access::org_user, [&db](RequestContext& ctx) {
    const auto& org = ctx.user().org_id;
    const auto& id = ctx.params.at("id");
    return json_text::reply(db.with_session([&](soci::session& sql) {
      // Looks the shift up within the caller's organisation first, so another organisation's id
      // answers 404 just as an unknown one does.
      if (!find_shift(sql, org, id)) throw not_found("That shift was not found.");
      return shift_clock_events_json(sql, org, id);
    }));
  });

  router.add("POST", "/api/shifts/{id}/no-show", Access::org_user, [&db, &access, &clock](RequestContext& ctx) {
    const auto& id = ctx.params.at("id");
    // mark_no_show does every check and write; anything it throws ends the request before the log
    // line.
    mark_no_show(db, ctx.user(), id, ctx.json(), clock.now_ms());
    spdlog::info("shifts: user {} marked a no-show on shift {}", ctx.user().user_id, id);
    return Reply::json({{"ok", true}});
  });
}

}  // namespace tandor::scheduling
