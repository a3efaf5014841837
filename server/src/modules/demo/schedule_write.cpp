/*
 * Writes a planned demo schedule with SOCI bulk inserts: each table gets one statement whose
 * columns are bound as parallel vectors, one element per row. write_schedule writes the series and
 * their segments first, then the shift rows, then flattens every shift's assignments, segments,
 * clock events and missed-shift flags into further column vectors and inserts each set. Column
 * carries an optional field as a value vector plus a null-indicator vector. Sets with no rows are
 * skipped before their statement.
 */
#include "modules/demo/schedule_write.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "util/ids.hpp"

namespace tandor::demo {

namespace {

using Texts = std::vector<std::string>;
using Numbers = std::vector<long long>;
using Flags = std::vector<soci::indicator>;

// A nullable column: values plus null indicators.
template <class T>
struct Column {
  std::vector<T> values;
  Flags nulls;
  // Pushes to both vectors on every call, so values and nulls keep the same length as the other
  // columns; an empty optional stores T{} as a placeholder, and the i_null indicator makes SOCI
  // write NULL instead.
  void push(const std::optional<T>& v) {
    values.push_back(v.value_or(T{}));
    nulls.push_back(v ? soci::i_ok : soci::i_null);
  }
};

void write_series(soci::session& sql, const std::string& org_id, const std::string& created_by,
                  const std::vector<PlannedSeries>& series, EpochMs now) {
  // Returns before binding, since SOCI refuses bulk binds of zero-length vectors.
  if (series.empty()) return;
  const size_t n = series.size();
  // orgs and by repeat one value n times because every vector bound to a bulk statement must hold
  // one element per row.
  Texts ids, orgs(n, org_id), rrules, anchors, starts, ends, by(n, created_by);
  Column<std::string> clients, types, locations, notes;
  Column<int> breaks;
  std::vector<int> publish, min_staff;
  Numbers generated, created(n, now);
  Texts seg_series, seg_types, seg_starts, seg_ends;
  std::vector<int> seg_positions;
  for (const auto& s : series) {
    ids.push_back(s.id);
    clients.push(s.client_id);
    types.push(s.service_type_id);
    locations.push(s.location_id);
    notes.push(s.notes);
    breaks.push(s.break_minutes);
    publish.push_back(s.publish ? 1 : 0);
    rrules.push_back(s.rrule);
    anchors.push_back(s.anchor_date);
    starts.push_back(s.start_time);
    ends.push_back(s.end_time);
    min_staff.push_back(s.min_staff);
    generated.push_back(s.generated_until);
    // Segments of all series are flattened into one list; seg_series repeats the owning series id
    // and position restarts at 0 for each series, so a split series gives rows at positions 0 and
    // 1.
    for (size_t p = 0; p < s.segments.size(); ++p) {
      seg_series.push_back(s.id);
      seg_positions.push_back(static_cast<int>(p));
      seg_types.push_back(s.segments[p].service_type_id);
      seg_starts.push_back(s.segments[p].start_time);
      seg_ends.push_back(s.segments[p].end_time);
    }
  }
  // capped_before is always written as NULL, and the created vector is bound twice so created_at
  // and updated_at both hold now.
  sql << "INSERT INTO series (id, org_id, client_id, service_type_id, location_id, notes, "
         "break_minutes, publish, rrule, anchor_date, start_time, end_time, min_staff, "
         "generated_until, capped_before, created_by, created_at, updated_at) "
         "VALUES (:id, :org, :client, :type, :location, :notes, :brk, :publish, :rrule, :anchor, "
         ":start, :end, :min_staff, :generated, NULL, :by, :created, :updated)",
      soci::use(ids), soci::use(orgs), soci::use(clients.values, clients.nulls),
      soci::use(types.values, types.nulls), soci::use(locations.values, locations.nulls),
      soci::use(notes.values, notes.nulls), soci::use(breaks.values, breaks.nulls),
      soci::use(publish), soci::use(rrules), soci::use(anchors), soci::use(starts),
      soci::use(ends), soci::use(min_staff), soci::use(generated), soci::use(by),
      soci::use(created), soci::use(created);
  // A set of series with no segments writes no segment statement.
  if (seg_series.empty()) return;
  sql << "INSERT INTO series_segments (series_id, position, service_type_id, start_time, end_time) "
         "VALUES (:series, :pos, :type, :start, :end)",
      soci::use(seg_series), soci::use(seg_positions), soci::use(seg_types), soci::use(seg_starts),
      soci::use(seg_ends);
}

void write_shift_rows(soci::session& sql, const std::string& org_id, const std::string& created_by,
                      const std::vector<PlannedShift>& shifts, EpochMs now) {
  // write_schedule calls this only when shifts is non-empty, so the bulk insert never sees
  // zero-length vectors.
  const size_t n = shifts.size();
  Texts ids, orgs(n, org_id), statuses, by(n, created_by);
  Column<std::string> series, clients, types, locations, notes, reasons;
  Column<long long> occurrences;
  Column<int> breaks;
  Numbers starts, ends, created(n, now);
  std::vector<int> min_staff, open, payroll, billing;
  for (const auto& s : shifts) {
    ids.push_back(s.id);
    series.push(s.series_id);
    // occurrence_start is turned into an optional long long to match the Column type; only series
    // occurrences carry one, other shifts get NULL.
    occurrences.push(s.occurrence_start ? std::optional<long long>(*s.occurrence_start) : std::nullopt);
    starts.push_back(s.start_at);
    ends.push_back(s.end_at);
    statuses.push_back(s.status);
    clients.push(s.client_id);
    types.push(s.service_type_id);
    locations.push(s.location_id);
    notes.push(s.notes);
    breaks.push(s.break_minutes);
    min_staff.push_back(s.min_staff);
    open.push_back(s.open_for_pickup ? 1 : 0);
    reasons.push(s.cancellation_reason);
    payroll.push_back(s.payroll_approved ? 1 : 0);
    billing.push_back(s.billing_approved ? 1 : 0);
  }
  // As for series, created fills both created_at and updated_at.
  sql << "INSERT INTO shifts (id, org_id, series_id, occurrence_start, start_at, end_at, status, "
         "client_id, service_type_id, location_id, notes, break_minutes, min_staff, open_for_pickup, "
         "cancellation_reason, payroll_approved, billing_approved, created_by, created_at, updated_at) "
         "VALUES (:id, :org, :series, :occ, :start, :end, :status, :client, :type, :location, "
         ":notes, :brk, :min_staff, :open, :reason, :payroll, :billing, :by, :created, :updated)",
      soci::use(ids), soci::use(orgs), soci::use(series.values, series.nulls),
      soci::use(occurrences.values, occurrences.nulls), soci::use(starts), soci::use(ends),
      soci::use(statuses), soci::use(clients.values, clients.nulls),
      soci::use(types.values, types.nulls), soci::use(locations.values, locations.nulls),
      soci::use(notes.values, notes.nulls), soci::use(breaks.values, breaks.nulls),
      soci::use(min_staff), soci::use(open), soci::use(reasons.values, reasons.nulls),
      soci::use(payroll), soci::use(billing), soci::use(by), soci::use(created),
      soci::use(created);
}

// Each person's events numbered 1, 2, 3… in time order, as the clock records
// them one by one; events of one instant keep their planned order.
std::vector<long long> recorded_orders(const Texts& staff, const Numbers& at) {
  // order starts as the identity 0..n-1 and is sorted into positions in (staff, time) order; the
  // input vectors are not reordered.
  std::vector<size_t> order(staff.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // stable_sort keeps events of the same person and instant in their input order, for example a
  // break_end planned before a clock_out at the same moment.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return staff[a] != staff[b] ? staff[a] < staff[b] : at[a] < at[b];
  });
  std::vector<long long> out(staff.size());
  long long n = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    // The counter restarts at 1 whenever the staff id changes. Example: A at 100, A at 50, B at 70
    // sorts to A@50, A@100, B@70, giving orders 2, 1, 1 back in input positions.
    n = k > 0 && staff[order[k]] == staff[order[k - 1]] ? n + 1 : 1;
    out[order[k]] = n;
  }
  return out;
}

}  // namespace

void write_schedule(soci::session& sql, const std::string& org_id, const std::string& created_by,
                    const DemoSchedule& schedule, EpochMs now) {
  write_series(sql, org_id, created_by, schedule.series, now);
  if (schedule.shifts.empty()) return;
  write_shift_rows(sql, org_id, created_by, schedule.shifts, now);

  // Prefixes group the column vectors by table: a_ assignments, g_ shift segments, e_ clock
  // events, m_ missed-shift flags.
  Texts a_ids, a_shifts, a_staff;
  Texts g_ids, g_shifts, g_types;
  std::vector<int> g_positions;
  Numbers g_starts, g_ends;
  Texts e_ids, e_staff, e_shifts, e_types;
  Column<std::string> e_devices;
  Column<double> e_latitudes, e_longitudes;
  Numbers e_at;
  Texts m_ids, m_shifts, m_staff, m_resolutions;
  Column<std::string> m_notes, m_resolution_notes, m_resolved_by, m_codes, m_reasons;
  Column<long long> m_resolved_at, m_responded_at;
  Numbers m_at;
  for (const auto& s : schedule.shifts) {
    // One assignment row per staff id, so a shift for two people gets two rows with fresh ids.
    for (const auto& staff_id : s.staff_ids) {
      a_ids.push_back(new_uuid());
      a_shifts.push_back(s.id);
      a_staff.push_back(staff_id);
    }
    // Segments keep their planned ids; position is the segment's index within its shift,
    // restarting at 0 per shift.
    for (size_t p = 0; p < s.segments.size(); ++p) {
      g_ids.push_back(s.segments[p].id);
      g_shifts.push_back(s.id);
      g_positions.push_back(static_cast<int>(p));
      g_types.push_back(s.segments[p].service_type_id);
      g_starts.push_back(s.segments[p].start_at);
      g_ends.push_back(s.segments[p].end_at);
    }
    for (const auto& e : s.clock_events) {
      e_ids.push_back(e.id);
      e_staff.push_back(e.staff_id);
      e_shifts.push_back(s.id);
      e_types.push_back(e.event_type);
      e_at.push_back(e.at);
      e_devices.push(e.device_id);
      e_latitudes.push(e.latitude);
      e_longitudes.push(e.longitude);
    }
    // A flag is written only when the shift still has a person, and it is put on the first one.
    if (s.no_show && !s.staff_ids.empty()) {
      const auto& f = *s.no_show;
      m_ids.push_back(new_uuid());
      m_shifts.push_back(s.id);
      m_staff.push_back(s.staff_ids.front());
      m_notes.push(f.note);
      m_at.push_back(f.flagged_at);
      m_resolutions.push_back(f.resolution);
      m_resolution_notes.push(f.resolution_note);
      // resolved_by is the creating user only when the flag has a resolved_at; unreviewed flags
      // leave both NULL.
      m_resolved_by.push(f.resolved_at ? std::optional(created_by) : std::nullopt);
      m_resolved_at.push(f.resolved_at ? std::optional<long long>(*f.resolved_at) : std::nullopt);
      m_responded_at.push(f.staff_responded_at ? std::optional<long long>(*f.staff_responded_at)
                                               : std::nullopt);
      m_codes.push(f.staff_reason_code);
      m_reasons.push(f.staff_reason);
    }
  }
  if (!a_ids.empty()) {
    Texts orgs(a_ids.size(), org_id);
    // Assignments all share one created_at, the now passed in.
    Numbers created(a_ids.size(), now);
    sql << "INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at) "
           "VALUES (:id, :org, :shift, :staff, :t)",
        soci::use(a_ids), soci::use(orgs), soci::use(a_shifts), soci::use(a_staff),
        soci::use(created);
  }
  if (!g_ids.empty()) {
    Texts orgs(g_ids.size(), org_id);
    sql << "INSERT INTO shift_segments (id, org_id, shift_id, position, service_type_id, start_at, "
           "end_at) VALUES (:id, :org, :shift, :pos, :type, :start, :end)",
        soci::use(g_ids), soci::use(orgs), soci::use(g_shifts), soci::use(g_positions),
        soci::use(g_types), soci::use(g_starts), soci::use(g_ends);
  }
  if (!e_ids.empty()) {
    Texts orgs(e_ids.size(), org_id);
    // Orders are computed over the whole flattened event list, so a person's numbering runs across
    // all their shifts rather than restarting per shift.
    const auto orders = recorded_orders(e_staff, e_at);
    // e_at is bound a second time for created_at, so each event's created_at equals its
    // occurred_at; original_occurred_at, adjusted_by and client_event_id stay NULL.
    sql << "INSERT INTO clock_events (id, org_id, staff_id, shift_id, event_type, occurred_at, "
           "original_occurred_at, adjusted_by, device_id, client_event_id, latitude, longitude, "
           "recorded_order, created_at) VALUES (:id, :org, :staff, :shift, :type, :at, NULL, NULL, "
           ":device, NULL, :lat, :lng, :ord, :created)",
        soci::use(e_ids), soci::use(orgs), soci::use(e_staff), soci::use(e_shifts),
        soci::use(e_types), soci::use(e_at), soci::use(e_devices.values, e_devices.nulls),
        soci::use(e_latitudes.values, e_latitudes.nulls),
        soci::use(e_longitudes.values, e_longitudes.nulls), soci::use(orders), soci::use(e_at);
  }
  if (!m_shifts.empty()) {
    // Flags as the missed-shift scan raises them (flagged_by NULL), with the
    // owner as the reviewer; each flagged shift counts as judged by the scan.
    Texts orgs(m_shifts.size(), org_id);
    sql << "INSERT INTO shift_no_shows (id, shift_id, staff_id, org_id, note, flagged_by, created_at, "
           "resolution, resolution_note, resolved_by, resolved_at, staff_responded_at, "
           "staff_reason_code, staff_reason) VALUES (:id, :shift, :staff, :org, :note, NULL, :t, "
           ":resolution, :rnote, :rby, :rat, :responded, :code, :reason)",
        soci::use(m_ids), soci::use(m_shifts), soci::use(m_staff), soci::use(orgs),
        soci::use(m_notes.values, m_notes.nulls), soci::use(m_at), soci::use(m_resolutions),
        soci::use(m_resolution_notes.values, m_resolution_notes.nulls),
        soci::use(m_resolved_by.values, m_resolved_by.nulls),
        soci::use(m_resolved_at.values, m_resolved_at.nulls),
        soci::use(m_responded_at.values, m_responded_at.nulls),
        soci::use(m_codes.values, m_codes.nulls), soci::use(m_reasons.values, m_reasons.nulls);
    // Reuses orgs and m_at, giving one check row per flagged shift with checked_at equal to the
    // flag's time.
    sql << "INSERT INTO missed_shift_checks (shift_id, org_id, checked_at) VALUES (:shift, :org, :t)",
        soci::use(m_shifts), soci::use(orgs), soci::use(m_at);
  }
}

}  // namespace tandor::demo
