// Copying a week of the schedule: POST /api/shifts/copy-week.
#include <spdlog/spdlog.h>

#include <cstdio>

#include "http/api_error.hpp"
#include "modules/scheduling/copy_week.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "rates/calendar_date.hpp"

namespace tandor::scheduling {

namespace {

// A required "yyyy-MM-dd" that is a real calendar date.
date::local_days read_day(const nlohmann::json& body, const char* name) {
  const auto it = body.find(name);
  // Only a string that rates::is_calendar_date accepts gets through. The sscanf below depends on
  // that check for the format.
  if (it == body.end() || !it->is_string() ||
      !rates::is_calendar_date(it->get_ref<const std::string&>())) {
    throw bad_request(std::string(name) + " must be a date like 2026-03-02.");
  }
  int y = 0;
  unsigned m = 0, d = 0;
  // y, m and d start at zero. %4d and %2u read the year, month and day fields of the already
  // checked string.
  std::sscanf(it->get_ref<const std::string&>().c_str(), "%4d-%2u-%2u", &y, &m, &d);
  // The result is a local_days value, so no time zone is involved.
  return date::local_days{date::year{y} / date::month{m} / date::day{d}};
}

}  // namespace

void register_staffing_routes(Router& router, const SchedulingDeps& deps) {
  // The handler captures references into deps, so deps must outlive the router's use of this
  // route.
  auto& db = deps.db;
  const auto& access = deps.access;
  const auto& clock = deps.clock;

  router.add("POST", "/api/shifts/copy-week", Access::org_user,
             [&db, &access, &clock](RequestContext& ctx) {
               const auto& body = ctx.json();
               CopyWeekRequest request;
               request.source_week_start = read_day(body, "source_week_start");
               request.target_week_start = read_day(body, "target_week_start");
               // copy_assignments defaults to false when the flag is absent.
               request.copy_assignments = read_flag(body, "copy_assignments", false);
               const auto& org = ctx.user().org_id;
               // now is read once, and the same value is passed into copy_week.
               const auto now = clock.now_ms();
               const AuditActor actor{ctx.user().user_id, ctx.user().full_name};
               // copy_week runs inside db.in_transaction; its counts are logged and returned only
               // once that call returns.
               const auto r = db.in_transaction(
                   [&](soci::session& sql) { return copy_week(sql, org, actor, request, now); });
               spdlog::info("shifts: user {} copied a week: {} created, {} duplicates, {} assignments "
                            "copied, {} dropped",
                            ctx.user().user_id, r.shifts_created, r.duplicates_skipped,
                            r.assignments_copied, r.assignments_skipped);
               return Reply::json({{"shifts_created", r.shifts_created},
                                   {"duplicates_skipped", r.duplicates_skipped},
                                   {"assignments_copied", r.assignments_copied},
                                   {"assignments_skipped", r.assignments_skipped}});
             });
}

}  // namespace tandor::scheduling
