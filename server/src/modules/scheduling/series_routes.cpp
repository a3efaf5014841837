// Recurring series: POST /api/series stores the series and queues the job that
// generates its occurrences; GET /api/jobs/{id} reports on that job.
#include <date/tz.h>
#include <spdlog/spdlog.h>

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "jobs/job_queue.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/scheduling/routes.hpp"
#include "modules/scheduling/series_jobs.hpp"
#include "modules/scheduling/series_request.hpp"
#include "modules/scheduling/series_store.hpp"
#include "time/zoned.hpp"
#include "util/ids.hpp"

namespace tandor::scheduling {

namespace {

// The zone comes from shift_zone for the location (or the organisation); a name the tz database
// lacks becomes a 400 instead of failing later in generation.
std::string known_zone(soci::session& sql, const std::string& org_id,
                       const std::optional<std::string>& location_id) {
  auto zone = shift_zone(sql, org_id, location_id);
  try {
    (void)date::locate_zone(zone);
  } catch (const std::exception&) {
    throw bad_request("The time zone " + zone + " of the series is not known.");
  }
  return zone;
}

}  // namespace

void register_series_routes(Router& router, const SchedulingDeps& deps) {
  auto& db = deps.db;
  const auto& access = deps.access;
  const auto& clock = deps.clock;
  auto& queue = deps.jobs;

  router.add("POST", "/api/series", Access::org_user, [&db, &access, &clock, &queue](RequestContext& ctx) {
    const auto& body = ctx.json();
    const auto& org = ctx.user().org_id;
    check_org_claim(body, org);
    // The shape needs no database, so a malformed body is refused before any transaction opens.
    const auto shape = read_series_shape(body);
    // One now serves for today's date, the timestamps, the audit entry and the job.
    const auto now = clock.now_ms();
    const auto [series_id, job_id] = db.in_transaction([&](soci::session& sql) {
      const auto details = read_series_references(sql, org, body, shape);
      const auto zone = known_zone(sql, org, details.location_id);
      // Today is taken in the series' own zone, so the first day matches that zone's calendar.
      const auto today = instant_to_wall(zone, now).day;
      date::local_days anchor;
      try {
        // The anchor is the rule's first day on or after today, as chosen by first_day; its
        // RuleError becomes a 400.
        anchor = first_day(shape.rule, today);
      } catch (const RuleError& e) {
        throw bad_request(e.what());
      }
      // A rule whose UNTIL falls before the anchor would never produce an occurrence, so it is
      // refused.
      if (shape.rule.until && *shape.rule.until < anchor) {
        throw bad_request("rrule UNTIL ends the series before its first day (" +
                          format_local_date(anchor) + ").");
      }
      SeriesRow s;
      s.id = new_uuid();
      s.org_id = org;
      s.client_id = details.client_id;
      s.service_type_id = details.service_type_id;
      s.location_id = details.location_id;
      s.notes = details.notes;
      s.break_minutes = details.break_minutes;
      s.publish = shape.publish;
      // Only the rule text is stored; generation parses it again.
      s.rrule = shape.rule.text;
      s.anchor_date = format_local_date(anchor);
      s.start_time = format_time_of_day(shape.start_minute);
      s.end_time = format_time_of_day(shape.end_minute);
      s.min_staff = shape.min_staff;
      s.created_by = ctx.user().user_id;
      s.created_at = s.updated_at = now;
      // The series, its segments, the audit entry and the queued job are written in one
      // transaction, so they commit together or not at all.
      insert_series(sql, s, shape.segments);
      record_audit(sql,
                   {org, {ctx.user().user_id, ctx.user().full_name}, "created", "series", s.id,
                    std::nullopt, series_audit_json(s, shape.segments)},
                   now);
      const auto job = queue.enqueue_in(sql, org, kGenerateKind, generation_payload(s.id),
                                        ctx.user().user_id);
      return std::pair{s.id, job};
    });
    // Woken after the commit, so the runner can see the new job.
    queue.wake();
    spdlog::info("series: user {} created series {} (job {})", ctx.user().user_id, series_id, job_id);
    // 202 because the occurrences are produced later by the job.
    return Reply::json({{"job_id", job_id}, {"series_id", series_id}}, 202);
  });

  router.add("GET", "/api/jobs/{id}", Access::org_user, [&queue](RequestContext& ctx) {
    // The lookup is scoped to the caller's organisation, so another organisation's job reads as
    // not found.
    const auto status = queue.status(ctx.user().org_id, ctx.params.at("id"));
    if (!status) throw not_found("That job was not found.");
    // Queued (waiting for a runner or a retry) reads as running.
    const bool failed = status->status == "failed";
    // Only "completed" and "failed" pass through; every other status reads as "running".
    const std::string word = status->status == "completed" ? "completed" : failed ? "failed" : "running";
    return Reply::json({{"status", word},
                        {"error", failed && status->last_error ? nlohmann::json(*status->last_error)
                                                               : nlohmann::json()}});
  });
}

}  // namespace tandor::scheduling
