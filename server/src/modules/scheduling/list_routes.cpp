// Range reads of the schedule: shifts, assignments and segments of the shifts
// that overlap [from, to).
#include <soci/soci.h>

#include "http/api_error.hpp"
#include "http/json_text.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {

namespace {

struct Range {
  long long from = 0;
  long long to = 0;
};

// `from` and `to` query instants; to after from.
Range read_range(const RequestContext& ctx) {
  const auto from = parse_instant(ctx.query_value("from"));
  const auto to = parse_instant(ctx.query_value("to"));
  if (!from) throw bad_request("from must be an ISO-8601 instant in UTC.");
  if (!to) throw bad_request("to must be an ISO-8601 instant in UTC.");
  if (*to <= *from) throw bad_request("to must be after from.");
  return {*from, *to};
}

std::string shifts_where(soci::session& sql, const std::string& where, const std::string& org,
                         const Range& r, const std::string* extra) {
  std::vector<Shift> out;
  const auto q = std::string(kShiftSelect) + where +
                 " s.org_id = :org AND s.start_at < :to AND s.end_at > :from ORDER BY s.start_at, s.id";
  if (extra) {
    soci::rowset<soci::row> rows =
        (sql.prepare << q, soci::use(*extra), soci::use(org), soci::use(r.to), soci::use(r.from));
    for (const auto& row : rows) out.push_back(read_shift_row(row));
  } else {
    soci::rowset<soci::row> rows = (sql.prepare << q, soci::use(org), soci::use(r.to), soci::use(r.from));
    for (const auto& row : rows) out.push_back(read_shift_row(row));
  }
  return shifts_json_text(out);
}

}  // namespace

void register_list_routes(Router& router, const SchedulingDeps& deps) {
  auto& db = deps.db;

  router.add("GET", "/api/shifts", Access::org_user, [&db](RequestContext& ctx) {
    const auto r = read_range(ctx);
    return json_text::reply(db.with_session([&](soci::session& sql) {
      return shifts_where(sql, "WHERE", ctx.user().org_id, r, nullptr);
    }));
  });

  router.add("GET", "/api/shifts/for-staff/{staffId}", Access::org_user, [&db](RequestContext& ctx) {
    const auto r = read_range(ctx);
    const auto& staff = ctx.params.at("staffId");
    return json_text::reply(db.with_session([&](soci::session& sql) {
      return shifts_where(sql,
                          "WHERE s.id IN (SELECT a.shift_id FROM shift_assignments a "
                          "WHERE a.staff_id = :staff) AND",
                          ctx.user().org_id, r, &staff);
    }));
  });

  router.add("GET", "/api/shifts/for-client/{clientId}", Access::org_user, [&db](RequestContext& ctx) {
    const auto r = read_range(ctx);
    const auto& client = ctx.params.at("clientId");
    return json_text::reply(db.with_session([&](soci::session& sql) {
      return shifts_where(sql, "WHERE s.client_id = :client AND", ctx.user().org_id, r, &client);
    }));
  });

  router.add("GET", "/api/shifts/assignments", Access::org_user, [&db](RequestContext& ctx) {
    const auto r = read_range(ctx);
    const auto& org = ctx.user().org_id;
    std::string out = "[";
    db.with_session([&](soci::session& sql) {
      soci::rowset<soci::row> rows =
          (sql.prepare << "SELECT a.shift_id, a.staff_id FROM shift_assignments a "
                          "JOIN shifts s ON s.id = a.shift_id WHERE s.org_id = :org "
                          "AND s.start_at < :to AND s.end_at > :from ORDER BY s.start_at, a.shift_id, a.staff_id",
           soci::use(org), soci::use(r.to), soci::use(r.from));
      bool first = true;
      for (const auto& row : rows) {
        if (!first) out.push_back(',');
        first = false;
        out.append("{\"shift_id\":");
        json_text::append_string(out, row.get<std::string>(0));
        out.append(",\"staff_id\":");
        json_text::append_string(out, row.get<std::string>(1));
        out.push_back('}');
      }
    });
    out.push_back(']');
    return json_text::reply(std::move(out));
  });

  router.add("GET", "/api/shifts/segments", Access::org_user, [&db](RequestContext& ctx) {
    const auto r = read_range(ctx);
    const auto& org = ctx.user().org_id;
    std::string out = "[";
    db.with_session([&](soci::session& sql) {
      soci::rowset<soci::row> rows =
          (sql.prepare << "SELECT g.shift_id, g.id, g.service_type_id, g.start_at, g.end_at "
                          "FROM shift_segments g JOIN shifts s ON s.id = g.shift_id "
                          "WHERE s.org_id = :org AND s.start_at < :to AND s.end_at > :from "
                          "ORDER BY s.start_at, g.shift_id, g.position",
           soci::use(org), soci::use(r.to), soci::use(r.from));
      bool first = true;
      for (const auto& row : rows) {
        if (!first) out.push_back(',');
        first = false;
        out.append("{\"shift_id\":");
        json_text::append_string(out, row.get<std::string>(0));
        out.append(",\"id\":");
        json_text::append_string(out, row.get<std::string>(1));
        out.append(",\"service_type_id\":");
        json_text::append_string(out, row.get<std::string>(2));
        out.append(",\"start_at\":\"");
        out.append(format_instant(row.get<long long>(3)));
        out.append("\",\"end_at\":\"");
        out.append(format_instant(row.get<long long>(4)));
        out.append("\"}");
      }
    });
    out.push_back(']');
    return json_text::reply(std::move(out));
  });
}

}  // namespace tandor::scheduling
