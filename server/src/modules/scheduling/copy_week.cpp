/*
 * Copies one week's standalone, non-cancelled shifts into another week as new drafts. Each copy is
 * moved by whole wall-clock days in the organisation's zone, so local times survive
 * daylight-saving changes. A copy is skipped when an identical live shift already exists.
 * Otherwise it is inserted with its segments and audited. With copy_assignments set, each source
 * person is added unless inactive, on approved time off that day, or booked on an overlapping
 * shift, and each outcome is tallied in the result.
 */
#include "modules/scheduling/copy_week.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <cstdio>

#include "modules/scheduling/assignment_rows.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "time/zoned.hpp"
#include "util/ids.hpp"

namespace tandor::scheduling {

namespace {

constexpr EpochMs kMinuteMs = 60'000;

// Zero-padded YYYY-MM-DD, so text comparison with the time-off dates orders like the dates.
std::string date_text(date::local_days day) {
  const date::year_month_day ymd{day};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

std::vector<Shift> shifts_to_copy(soci::session& sql, const std::string& org_id, EpochMs from,
                                  EpochMs to) {
  // The window is half-open: a shift starting exactly at `to` belongs to the next week.
  long long f = from, t = to;
  // occurrence_start stays set on an occurrence whose series row is gone, so
  // it marks series work even when series_id no longer does.
  soci::rowset<soci::row> rows =
      (sql.prepare << std::string(kShiftSelect) +
                          "WHERE s.org_id = :org AND s.series_id IS NULL "
                          "AND s.occurrence_start IS NULL AND s.status <> 'cancelled' "
                          "AND s.start_at >= :from AND s.start_at < :to ORDER BY s.start_at, s.id",
       soci::use(org_id), soci::use(f), soci::use(t));
  std::vector<Shift> out;
  for (const auto& r : rows) out.push_back(read_shift_row(r));
  return out;
}

// A non-cancelled shift with the same times, location, service type and client.
bool has_identical(soci::session& sql, const Shift& copy) {
  long long start = copy.start_at, end = copy.end_at;
  soci::rowset<soci::row> rows =
      (sql.prepare << std::string(kShiftSelect) +
                          "WHERE s.org_id = :org AND s.start_at = :start AND s.end_at = :end "
                          "AND s.status <> 'cancelled'",
       soci::use(copy.org_id), soci::use(start), soci::use(end));
  for (const auto& r : rows) {
    const auto s = read_shift_row(r);
    if (s.location_id == copy.location_id && s.service_type_id == copy.service_type_id &&
        s.client_id == copy.client_id) {
      return true;
    }
  }
  return false;
}

std::vector<StaffMember> staff_on(soci::session& sql, const std::string& org_id,
                                  const std::string& shift_id) {
  std::vector<std::string> ids;
  {
    soci::rowset<std::string> rows =
        (sql.prepare << "SELECT staff_id FROM shift_assignments "
                        "WHERE org_id = :org AND shift_id = :shift ORDER BY staff_id",
         soci::use(org_id), soci::use(shift_id));
    for (const auto& id : rows) ids.push_back(id);
  }
  std::vector<StaffMember> out;
  for (const auto& id : ids) {
    if (auto m = find_staff_member(sql, org_id, id)) out.push_back(std::move(*m));
  }
  return out;
}

bool on_approved_time_off(soci::session& sql, const std::string& org_id,
                          const std::string& staff_id, const std::string& day) {
  int found = 0;
  // The same day is bound twice because the statement names two placeholders; both ends are
  // inclusive.
  sql << "SELECT COUNT(*) FROM time_off_requests WHERE org_id = :org AND staff_id = :staff "
         "AND status = 'approved' AND start_date <= :d1 AND end_date >= :d2",
      soci::into(found), soci::use(org_id), soci::use(staff_id), soci::use(day), soci::use(day);
  return found > 0;
}

// On another non-cancelled shift that overlaps `shift`.
bool booked_during(soci::session& sql, const std::string& staff_id, const Shift& shift) {
  int found = 0;
  long long start = shift.start_at, end = shift.end_at;
  // The overlap test is strict, so back-to-back shifts don't clash. The copy itself is excluded by
  // id since it is already inserted.
  sql << "SELECT COUNT(*) FROM shift_assignments a JOIN shifts s ON s.id = a.shift_id "
         "WHERE a.org_id = :org AND a.staff_id = :staff AND s.id <> :shift "
         "AND s.status <> 'cancelled' AND s.start_at < :end AND s.end_at > :start",
      soci::into(found), soci::use(shift.org_id), soci::use(staff_id), soci::use(shift.id),
      soci::use(end), soci::use(start);
  return found > 0;
}

// The copy of `src` as a new draft `days` days later in `zone`, with its segments.
std::pair<Shift, std::vector<Segment>> moved_copy(soci::session& sql, const Shift& src,
                                                  const std::string& zone, int days, EpochMs now) {
  Shift c;
  c.id = new_uuid();
  c.org_id = src.org_id;
  c.start_at = move_wall_days(zone, src.start_at, days);
  c.end_at = move_wall_days(zone, src.end_at, days);
  // A daylight-saving change could fold a very short shift onto itself; it
  // keeps its length then.
  if (c.end_at <= c.start_at) c.end_at = c.start_at + (src.end_at - src.start_at);
  c.status = kDraft;
  c.client_id = src.client_id;
  c.service_type_id = src.service_type_id;
  c.location_id = src.location_id;
  c.notes = src.notes;
  c.break_minutes = src.break_minutes;
  c.min_staff = src.min_staff;
  c.open_for_pickup = src.open_for_pickup;
  c.created_at = c.updated_at = now;

  std::vector<Segment> segments = shift_segments(sql, src.org_id, src.id);
  std::vector<Span> spans;
  for (auto& seg : segments) {
    // Cleared so no source segment id carries over into the copy's rows.
    seg.id.clear();
    seg.start_at = move_wall_days(zone, seg.start_at, days);
    seg.end_at = move_wall_days(zone, seg.end_at, days);
    spans.push_back({seg.start_at, seg.end_at});
  }
  if (segment_cover_problem(c.start_at, c.end_at, spans)) {
    // Wall-clock moves that no longer tile the shift: keep the source's split
    // by offsets from the start instead.
    const auto src_segments = shift_segments(sql, src.org_id, src.id);
    for (size_t i = 0; i < segments.size(); ++i) {
      // Each segment keeps its offset from the shift start, and the last one is then stretched or
      // cut to end exactly at the copy's end.
      segments[i].start_at = c.start_at + (src_segments[i].start_at - src.start_at);
      segments[i].end_at = c.start_at + (src_segments[i].end_at - src.start_at);
    }
    segments.back().end_at = c.end_at;
  }
  return {std::move(c), std::move(segments)};
}

}  // namespace

EpochMs move_wall_days(const std::string& zone, EpochMs ms, int days) {
  // The double modulo keeps the sub-minute part in [0, 60000) even for negative ms; -1 gives
  // 59999. The wall conversion works in whole minutes, so this part is added back.
  const EpochMs within_minute = ((ms % kMinuteMs) + kMinuteMs) % kMinuteMs;
  const auto wall = instant_to_wall(zone, ms);
  return wall_to_instant(zone, wall.day + date::days(days), wall.minute_of_day) + within_minute;
}

CopyWeekResult copy_week(soci::session& sql, const std::string& org_id, const AuditActor& actor,
                         const CopyWeekRequest& request, EpochMs now) {
  const auto zone = org_zone(sql, org_id);
  // Whole days between the week starts, for example 7 for the next week or -7 for the previous
  // one.
  const int days = (request.target_week_start - request.source_week_start).count();
  // Local midnight at the start of the source week and seven days later, in the organisation's
  // zone.
  const auto from = wall_to_instant(zone, request.source_week_start, 0);
  const auto to = wall_to_instant(zone, request.source_week_start + date::days(7), 0);

  CopyWeekResult result;
  for (const auto& src : shifts_to_copy(sql, org_id, from, to)) {
    auto [copy, segments] = moved_copy(sql, src, zone, days, now);
    // Checked on the moved copy, so running the same copy twice creates nothing the second time.
    if (has_identical(sql, copy)) {
      ++result.duplicates_skipped;
      continue;
    }
    insert_shift(sql, copy, actor.user_id);
    if (!segments.empty()) replace_segments(sql, org_id, copy.id, segments);
    record_audit(sql,
                 {org_id, actor, "created", "shifts", copy.id, std::nullopt, shift_audit_json(copy)},
                 now);
    ++result.shifts_created;
    if (!request.copy_assignments) continue;

    // The copy's local calendar day, used for the time-off check.
    const auto local_day = date_text(instant_to_wall(zone, copy.start_at).day);
    for (const auto& person : staff_on(sql, org_id, src.id)) {
      // Each person is skipped for at most one reason and counted once.
      if (!person.active || on_approved_time_off(sql, org_id, person.id, local_day) ||
          booked_during(sql, person.id, copy)) {
        ++result.assignments_skipped;
        continue;
      }
      add_assignment(sql, org_id, copy.id, person.id, now);
      record_audit(sql,
                   {org_id, actor, "staff_assigned", "shifts", copy.id, std::nullopt,
                    assignment_audit_json(copy.id, person)},
                   now);
      ++result.assignments_copied;
    }
  }
  return result;
}

}  // namespace tandor::scheduling
