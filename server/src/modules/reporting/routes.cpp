/*
 * Registers the reporting endpoints, all for Access::org_user and all scoped to the caller's
 * organisation. The five reports share one handler shape built from a table of paths and function
 * pointers. The money routes load their inputs inside a session and compute the figures
 * afterwards. The dashboard and audit-log routes validate their input before touching the
 * database.
 */
#include "modules/reporting/routes.hpp"

#include <spdlog/spdlog.h>

#include "http/api_error.hpp"
#include "http/json_text.hpp"
#include "modules/reporting/audit_reads.hpp"
#include "modules/reporting/dashboard_layout.hpp"
#include "modules/reporting/financial.hpp"
#include "modules/reporting/money_inputs.hpp"
#include "modules/reporting/report_range.hpp"
#include "modules/reporting/reports.hpp"

namespace tandor::reporting {

namespace {

using nlohmann::json;
using ReportFn = std::string (*)(soci::session&, const std::string&, const ReportRange&);

// An absent bucket means day. Any value other than exactly day, week or month is a 400.
Bucket read_bucket(const RequestContext& ctx) {
  const auto it = ctx.query.find("bucket");
  if (it == ctx.query.end() || it->second == "day") return Bucket::day;
  if (it->second == "week") return Bucket::week;
  if (it->second == "month") return Bucket::month;
  throw bad_request("bucket must be day, week or month.");
}

// An optional query filter: absent or empty means "all".
std::optional<std::string> read_filter(const RequestContext& ctx, const char* name) {
  // An empty value is treated like an absent one, so action= with nothing after it filters
  // nothing.
  const auto it = ctx.query.find(name);
  if (it == ctx.query.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

// The range is read first, so a bad range is reported before a bad filter. Each filter that is
// given must be a value the audit log records.
AuditFilter read_audit_filter(const RequestContext& ctx) {
  AuditFilter f;
  f.range = read_report_range(ctx);
  f.action = read_filter(ctx, "action");
  f.table_name = read_filter(ctx, "table_name");
  if (f.action && !is_audit_action(*f.action)) {
    throw bad_request("action must be one of the actions the audit log records.");
  }
  if (f.table_name && !is_audit_table(*f.table_name)) {
    throw bad_request("table_name must be one of the tables the audit log records.");
  }
  return f;
}

}  // namespace

void register_routes(Router& router, Database& db, const Clock& clock) {
  // Every entry gets the same handler; only the path and the report function differ.
  const std::pair<const char*, ReportFn> reports[] = {
      {"/api/reports/staff-hours", staff_hours_json},
      {"/api/reports/client-visits", client_visits_json},
      {"/api/reports/unfilled-shifts", unfilled_shifts_json},
      {"/api/reports/shift-roster", shift_roster_json},
      {"/api/reports/shift-variance", shift_variance_json},
  };
  for (const auto& [path, report] : reports) {
    // report is captured by value because the loop binding ends with the loop. db is captured by
    // reference and must outlive every call of the handler.
    router.add("GET", path, Access::org_user, [&db, report](RequestContext& ctx) {
      const auto range = read_report_range(ctx);
      return json_text::reply(db.with_session(
          [&](soci::session& sql) { return report(sql, ctx.user().org_id, range); }));
    });
  }

  router.add("GET", "/api/financial/summary", Access::org_user, [&db](RequestContext& ctx) {
    const auto range = read_report_range(ctx);
    // Only the reads run inside with_session. The summary is computed from the loaded inputs after
    // with_session returns.
    const auto inputs = db.with_session([&](soci::session& sql) {
      return load_money_inputs(sql, ctx.user().org_id, range.from, range.to);
    });
    return Reply::json(financial_summary(inputs, range));
  });

  router.add("GET", "/api/financial/timeseries", Access::org_user, [&db](RequestContext& ctx) {
    const auto range = read_report_range(ctx);
    // The bucket is read after the range, so range errors take precedence.
    const auto bucket = read_bucket(ctx);
    const auto inputs = db.with_session([&](soci::session& sql) {
      return load_money_inputs(sql, ctx.user().org_id, range.from, range.to);
    });
    return Reply::json(financial_timeseries(inputs, range, bucket));
  });

  router.add("GET", "/api/dashboard", Access::org_user, [&db](RequestContext& ctx) {
    const auto& who = ctx.user();
    return Reply::json({{"layout", db.with_session([&](soci::session& sql) {
                           return read_layout(sql, who.org_id, who.user_id);
                         })}});
  });

  router.add("PUT", "/api/dashboard", Access::org_user, [&db, &clock](RequestContext& ctx) {
    const auto& who = ctx.user();
    // Parsing with exceptions off yields a discarded value for malformed text. That becomes a 400
    // rather than a thrown parse error.
    const auto body = json::parse(ctx.body, nullptr, false);
    if (body.is_discarded()) throw bad_request("The layout must be a list of widget placements.");
    // check_layout returns either a layout or a problem sentence, and the sentence becomes the 400
    // message.
    auto checked = check_layout(body);
    if (!checked.layout) throw bad_request(checked.problem);
    // The write runs in a transaction, stamped with the time of the clock passed to
    // register_routes.
    db.in_transaction([&](soci::session& sql) {
      write_layout(sql, who.org_id, who.user_id, *checked.layout, clock.now_ms());
    });
    spdlog::debug("dashboard: user {} saved a layout of {} widget(s)", who.user_id,
                  checked.layout->size());
    // The reply echoes the checked layout, not the raw body.
    return Reply::json({{"layout", *checked.layout}});
  });

  router.add("GET", "/api/audit-log", Access::org_user, [&db](RequestContext& ctx) {
    const auto filter = read_audit_filter(ctx);
    return json_text::reply(db.with_session(
        [&](soci::session& sql) { return audit_entries_json(sql, ctx.user().org_id, filter); }));
  });
}

}  // namespace tandor::reporting
