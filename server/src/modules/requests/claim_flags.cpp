/*
 * Answers the per-person questions a shift claim is judged by, each with a direct query: the
 * availability and weekly-hours flags, overlapping shifts, and approved time off.
 */
#include "modules/requests/claim_flags.hpp"

#include <soci/soci.h>

#include <vector>

#include "modules/scheduling/recommendations.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "time/zoned.hpp"

namespace tandor::requests {

namespace {

constexpr long long kMinuteMs = 60'000;

// %F gives YYYY-MM-DD text, which sorts in date order. The time-off query compares it with
// start_date and end_date.
std::string day_text(date::local_days day) { return date::format("%F", day); }

}  // namespace

FlagBasis read_flag_basis(soci::session& sql, const std::string& org_id) {
  return {scheduling::org_zone(sql, org_id), settings::read_work_settings(sql, org_id).weekly_hours_limit};
}

ClaimFlags claim_flags(soci::session& sql, const FlagBasis& basis, const scheduling::Shift& shift,
                       const std::string& shift_zone, const std::string& staff_id) {
  using namespace scheduling;
  ClaimFlags flags;

  std::vector<AvailabilityWindow> windows;
  {
    int day = 0;
    std::string start, end;
    soci::statement st = (sql.prepare << "SELECT day_of_week, start_time, end_time FROM staff_availability "
                                         "WHERE staff_id = :staff",
                          soci::into(day), soci::into(start), soci::into(end), soci::use(staff_id));
    st.execute();
    while (st.fetch()) windows.push_back({day, parse_time_of_day(start), parse_time_of_day(end)});
  }
  // Availability is judged on wall-clock times in the organisation's zone, while the weekly count
  // below uses the shift's own zone.
  flags.outside_availability =
      availability_for(windows, instant_to_wall(basis.org_zone, shift.start_at),
                       instant_to_wall(basis.org_zone, shift.end_at)) == Availability::unavailable;

  const auto local_start = instant_to_wall(shift_zone, shift.start_at);
  // Steps back day_of_week days from the local start day to reach the week's first day. Wall time
  // 0 on that day and on the day seven later, in the shift's zone, become the week's bounds.
  const auto monday = local_start.day - date::days(day_of_week(local_start.day));
  long long week_start = wall_to_instant(shift_zone, monday, 0);
  long long week_end = wall_to_instant(shift_zone, monday + date::days(7), 0);
  long long week_ms = 0;
  // The week is half-open, [week_start, week_end). The shift itself is excluded because its own
  // minutes are passed separately below. COALESCE turns no matching rows into 0.
  sql << "SELECT COALESCE(CAST(SUM(s.end_at - s.start_at) AS BIGINT), 0) FROM shifts s "
         "JOIN shift_assignments a ON a.shift_id = s.id WHERE a.staff_id = :staff "
         "AND s.org_id = :org AND s.start_at >= :week_start AND s.start_at < :week_end "
         "AND s.status <> 'cancelled' AND s.id <> :id",
      soci::into(week_ms), soci::use(staff_id), soci::use(shift.org_id), soci::use(week_start),
      soci::use(week_end), soci::use(shift.id);
  CandidateFacts facts;
  // Minutes are truncated, so 150,000 ms of other shifts counts as 2 minutes.
  facts.week_minutes = week_ms / kMinuteMs;
  // score_candidate gets the other shifts' minutes and this shift's minutes, and only its
  // weekly-limit answer is kept.
  flags.would_exceed_weekly_limit =
      score_candidate(facts, (shift.end_at - shift.start_at) / kMinuteMs, basis.weekly_limit_hours)
          .would_exceed_weekly_limit;
  return flags;
}

bool has_overlapping_shift(soci::session& sql, const scheduling::Shift& shift,
                           const std::string& staff_id) {
  // The comparisons are strict, so shifts that only touch do not overlap: 09:00 to 12:00 and 12:00
  // to 15:00 give a count of 0.
  long long start = shift.start_at, end = shift.end_at;
  int count = 0;
  sql << "SELECT COUNT(*) FROM shifts s JOIN shift_assignments a ON a.shift_id = s.id "
         "WHERE a.staff_id = :staff AND s.org_id = :org AND s.status <> 'cancelled' "
         "AND s.start_at < :end AND s.end_at > :start AND s.id <> :id",
      soci::into(count), soci::use(staff_id), soci::use(shift.org_id), soci::use(end),
      soci::use(start), soci::use(shift.id);
  return count > 0;
}

bool on_approved_time_off(soci::session& sql, const std::string& org_id, const std::string& org_zone,
                          const std::string& staff_id, EpochMs start, EpochMs end) {
  const auto first = day_text(instant_to_wall(org_zone, start).day);
  // end - 1 keeps a span ending exactly at midnight from touching the next day, so 22:00 to 00:00
  // covers one day only.
  const auto last = day_text(instant_to_wall(org_zone, end - 1).day);
  int count = 0;
  // A request overlaps when it starts on or before the last day and ends on or after the first.
  sql << "SELECT COUNT(*) FROM time_off_requests WHERE org_id = :org AND staff_id = :staff "
         "AND status = 'approved' AND start_date <= :last AND end_date >= :first",
      soci::into(count), soci::use(org_id), soci::use(staff_id), soci::use(last), soci::use(first);
  return count > 0;
}

}  // namespace tandor::requests
