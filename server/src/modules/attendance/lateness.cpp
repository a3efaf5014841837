/*
 * Builds the running-late list as JSON text, straight from one query against shifts, assignments
 * and staff. The organisation's policy supplies the late threshold, and the query keeps each
 * assigned person on a live shift that started between a week ago and the threshold before now. It
 * drops anyone with a clock-in or a no-show flag on that shift. Rows are streamed into a
 * hand-built JSON array, one object per person and shift.
 */
#include "modules/attendance/lateness.hpp"

#include <soci/soci.h>

#include "http/json_text.hpp"
#include "modules/settings/scheduling_settings.hpp"

namespace tandor::attendance {

namespace {

// Milliseconds per minute, used for both the threshold and minutes_late.
constexpr EpochMs kMinuteMs = 60'000;
// Shifts are found by their start through the (organisation, start) index;
// one started more than a week ago is not "running late" any more.
constexpr EpochMs kLookBackMs = 7LL * 24 * 3600 * 1000;

}  // namespace

std::string late_arrivals_json(soci::session& sql, const std::string& org_id, EpochMs now) {
  const auto policy = settings::read_shift_policy(sql, org_id);
  // Example: threshold 10 min and now 09:25 give a cut of 09:15. A shift that started at 09:15 is
  // listed with minutes_late (09:25 − 09:15) / 60000 = 10, while one that started at 09:16 is not
  // yet late.
  long long earliest = now - kLookBackMs;
  long long late_cut = now - policy.late_threshold_minutes * kMinuteMs;
  long long at = now;
  std::string shift_id, staff_id, name, location, client;
  long long start = 0;
  soci::indicator location_i = soci::i_null, client_i = soci::i_null;
  // Any clock_in on the shift clears the person, even one followed by a clock-out. The inner join
  // to staff drops assignments without a staff row. Ascending start puts the longest late first.
  soci::statement st =
      (sql.prepare << "SELECT s.id, a.staff_id, st.full_name, s.start_at, l.name, c.full_name "
                      "FROM shifts s JOIN shift_assignments a ON a.shift_id = s.id "
                      "JOIN staff st ON st.id = a.staff_id "
                      "LEFT JOIN locations l ON l.id = s.location_id "
                      "LEFT JOIN clients c ON c.id = s.client_id "
                      "WHERE s.org_id = :org AND s.start_at > :earliest AND s.start_at <= :cut "
                      "AND s.end_at > :now AND s.status IN ('published', 'in_progress', 'missed') "
                      "AND NOT EXISTS (SELECT 1 FROM clock_events e WHERE e.shift_id = s.id "
                      "AND e.staff_id = a.staff_id AND e.event_type = 'clock_in') "
                      "AND NOT EXISTS (SELECT 1 FROM shift_no_shows n WHERE n.shift_id = s.id "
                      "AND n.staff_id = a.staff_id) "
                      "ORDER BY s.start_at, st.full_name, a.staff_id",
       soci::into(shift_id), soci::into(staff_id), soci::into(name), soci::into(start),
       soci::into(location, location_i), soci::into(client, client_i), soci::use(org_id),
       soci::use(earliest), soci::use(late_cut), soci::use(at));
  // Each fetch overwrites the bound locals with the next row.
  st.execute();
  // With no rows, the result is "[]".
  std::string out = "[";
  bool first = true;
  while (st.fetch()) {
    if (!first) out.push_back(',');
    first = false;
    out.append("{\"shift_id\":");
    json_text::append_string(out, shift_id);
    out.append(",\"staff_id\":");
    json_text::append_string(out, staff_id);
    out.append(",\"staff_name\":");
    json_text::append_string(out, name);
    out.append(",\"minutes_late\":");
    out.append(std::to_string((now - start) / kMinuteMs));
    out.append(",\"location_name\":");
    // The LEFT JOINs leave location or client NULL when the shift has none; a null pointer writes
    // JSON null.
    json_text::append_nullable(out, location_i == soci::i_ok ? &location : nullptr);
    out.append(",\"client_name\":");
    json_text::append_nullable(out, client_i == soci::i_ok ? &client : nullptr);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace tandor::attendance
