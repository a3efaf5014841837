/*
 * Builds the staff side's shift lists: the caller's assigned shifts with a clock state, and the
 * open shifts with claim flags and the caller's latest claim. Both queries share one column list,
 * one set of joins, one binding routine and one JSON shape, and add their own WHERE clauses. Each
 * query fetches into a single reused ShiftRow and copies it into a vector, and JSON is built only
 * after the fetching statement's block has closed. Nullable columns go through Maybe and come out
 * as JSON null. Each shift is given its location's zone, or the organisation's zone when the
 * location has none.
 */
#include "modules/staff_app/staff_shift_reads.hpp"

#include <soci/soci.h>

#include <string>
#include <vector>

#include "modules/requests/claim_flags.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/model.hpp"
#include "time/instant.hpp"

namespace tandor::staff_app {

namespace {

using nlohmann::json;

// A nullable column read through an indicator.
template <class T>
struct Maybe {
  T value{};
  // Starts as null, so a Maybe that was never filled reads as absent. Only i_ok counts as present.
  soci::indicator ind = soci::i_null;
  bool present() const { return ind == soci::i_ok; }
  json to_json() const { return present() ? json(value) : json(nullptr); }
};

// The members MyShift and OpenShift share, and the clock state of MyShift.
struct ShiftRow {
  std::string id, status;
  long long start_at = 0, end_at = 0;
  Maybe<std::string> location_id, location_name, address, location_zone, client_name, service_name,
      notes;
  Maybe<double> latitude, longitude;
  Maybe<int> break_minutes;
  Maybe<std::string> last_event;  // the caller's latest event on the shift (MyShift only)
};

// The order is fixed: 14 columns, matched one by one by bind_row's 14 exchanges. The trailing
// space lets the next fragment be appended directly.
const char* const kShiftColumns =
    "SELECT s.id, s.status, s.start_at, s.end_at, s.location_id, l.name, l.address, "
    "l.timezone, c.full_name, sv.name, s.notes, l.latitude, l.longitude, s.break_minutes ";
// The LEFT JOINs keep shifts that have no location, client or service type. Those columns then
// arrive null.
const char* const kShiftJoins =
    "FROM shifts s LEFT JOIN locations l ON l.id = s.location_id "
    "LEFT JOIN clients c ON c.id = s.client_id "
    "LEFT JOIN service_types sv ON sv.id = s.service_type_id ";

// The exchanges must follow kShiftColumns exactly. Any extra into, such as my_shifts' last_event,
// has to come after these and match the column placed straight after s.break_minutes.
void bind_row(soci::statement& st, ShiftRow& r) {
  st.exchange(soci::into(r.id));
  st.exchange(soci::into(r.status));
  st.exchange(soci::into(r.start_at));
  st.exchange(soci::into(r.end_at));
  for (auto* t : {&r.location_id, &r.location_name, &r.address, &r.location_zone, &r.client_name,
                  &r.service_name, &r.notes}) {
    st.exchange(soci::into(t->value, t->ind));
  }
  st.exchange(soci::into(r.latitude.value, r.latitude.ind));
  st.exchange(soci::into(r.longitude.value, r.longitude.ind));
  st.exchange(soci::into(r.break_minutes.value, r.break_minutes.ind));
}

json shift_json(const ShiftRow& r, const std::string& zone) {
  // location stays null unless the shift has a location_id. Inside it, name, address and
  // coordinates may each be null on their own.
  json location = nullptr;
  if (r.location_id.present()) {
    location = {{"id", r.location_id.value},
                {"name", r.location_name.to_json()},
                {"address", r.address.to_json()},
                {"latitude", r.latitude.to_json()},
                {"longitude", r.longitude.to_json()}};
  }
  return {{"id", r.id},
          {"start_at", format_instant(r.start_at)},
          {"end_at", format_instant(r.end_at)},
          {"timezone", zone},
          {"status", r.status},
          {"location", location},
          {"client_name", r.client_name.to_json()},
          {"service_type_name", r.service_name.to_json()},
          {"notes", r.notes.to_json()},
          {"break_minutes", r.break_minutes.to_json()}};
}

// A null location zone, or an empty string, falls back to the organisation's zone.
std::string zone_of(const ShiftRow& r, const std::string& org_zone) {
  return r.location_zone.present() && !r.location_zone.value.empty() ? r.location_zone.value
                                                                     : org_zone;
}

// If there is no event, or the latest event is a clock-out type, the state is "out". break_start
// gives "on_break". Anything else, such as clock_in or break_end, gives "in".
const char* clock_state(const Maybe<std::string>& last_event) {
  if (!last_event.present() || scheduling::is_clock_out_type(last_event.value)) return "out";
  return last_event.value == "break_start" ? "on_break" : "in";
}

}  // namespace

json my_shifts(soci::session& sql, const OrgMember& me, EpochMs from, EpochMs to) {
  const auto org_zone = requests::read_flag_basis(sql, me.org_id).org_zone;
  std::vector<ShiftRow> rows;
  {
    ShiftRow r;
    // EpochMs values are copied into long long locals, and soci binds those by reference while the
    // statement runs.
    long long from_ms = from, to_ms = to;
    soci::statement st(sql);
    st.alloc();
    // Placeholders are bound by position in order of appearance: :staff, :staff2, :org, :to,
    // :from. The staff id appears twice, so it needs two binds. The overlap test excludes a shift
    // ending exactly at from; for example, end_at == from is left out.
    st.prepare(std::string(kShiftColumns) +
               ", (SELECT e.event_type FROM clock_events e WHERE e.org_id = s.org_id "
               "AND e.shift_id = s.id AND e.staff_id = :staff ORDER BY " +
               scheduling::kClockEventOrderDesc + " LIMIT 1) " + kShiftJoins +
               "JOIN shift_assignments a ON a.shift_id = s.id AND a.staff_id = :staff2 "
               "WHERE s.org_id = :org AND s.status <> 'draft' AND s.start_at < :to "
               "AND s.end_at > :from ORDER BY s.start_at, s.id");
    bind_row(st, r);
    st.exchange(soci::into(r.last_event.value, r.last_event.ind));
    st.exchange(soci::use(me.staff_id));
    st.exchange(soci::use(me.staff_id));
    st.exchange(soci::use(me.org_id));
    st.exchange(soci::use(to_ms));
    st.exchange(soci::use(from_ms));
    st.define_and_bind();
    st.execute(false);
    while (st.fetch()) rows.push_back(r);
  }
  json out = json::array();
  for (const auto& r : rows) {
    auto j = shift_json(r, zone_of(r, org_zone));
    // clock_state is added only here. open_shifts has no last_event column.
    j["clock_state"] = clock_state(r.last_event);
    out.push_back(std::move(j));
  }
  return out;
}

json open_shifts(soci::session& sql, const OrgMember& me, EpochMs now) {
  // One basis read serves both the time-off check and the claim flags for every row.
  const auto basis = requests::read_flag_basis(sql, me.org_id);
  std::vector<ShiftRow> rows;
  {
    ShiftRow r;
    long long now_ms = now;
    soci::statement st(sql);
    st.alloc();
    // The binds follow appearance order: :org, :now, :staff. start_at > now is strict, so a shift
    // starting at this exact ms is already left out.
    st.prepare(std::string(kShiftColumns) + kShiftJoins +
               "WHERE s.org_id = :org AND s.status = 'published' AND s.open_for_pickup = 1 "
               "AND s.start_at > :now AND NOT EXISTS (SELECT 1 FROM shift_assignments a "
               "WHERE a.shift_id = s.id AND a.staff_id = :staff) ORDER BY s.start_at, s.id");
    bind_row(st, r);
    st.exchange(soci::use(me.org_id));
    st.exchange(soci::use(now_ms));
    st.exchange(soci::use(me.staff_id));
    st.define_and_bind();
    st.execute(false);
    while (st.fetch()) rows.push_back(r);
  }
  json out = json::array();
  for (const auto& r : rows) {
    if (requests::on_approved_time_off(sql, me.org_id, basis.org_zone, me.staff_id, r.start_at,
                                       r.end_at)) {
      continue;
    }
    const auto zone = zone_of(r, basis.org_zone);
    // Only id, org, start and end are filled in. That is all that is passed to claim_flags here.
    scheduling::Shift shift;
    shift.id = r.id;
    shift.org_id = me.org_id;
    shift.start_at = r.start_at;
    shift.end_at = r.end_at;
    const auto flags = requests::claim_flags(sql, basis, shift, zone, me.staff_id);
    Maybe<std::string> claim_id, claim_status;
    // The latest claim is the newest created_at. id DESC breaks ties between claims created in the
    // same ms.
    sql << "SELECT id, status FROM shift_claims WHERE org_id = :org AND shift_id = :shift "
           "AND staff_id = :staff ORDER BY created_at DESC, id DESC LIMIT 1",
        soci::into(claim_id.value, claim_id.ind), soci::into(claim_status.value, claim_status.ind),
        soci::use(me.org_id), soci::use(r.id), soci::use(me.staff_id);
    // With no claim row, both values read as null, so the reply carries null for the status and
    // the id.
    if (!sql.got_data()) claim_id.ind = claim_status.ind = soci::i_null;
    auto j = shift_json(r, zone);
    j["outside_availability"] = flags.outside_availability;
    j["would_exceed_weekly_limit"] = flags.would_exceed_weekly_limit;
    j["my_claim_status"] = claim_status.to_json();
    j["my_claim_id"] = claim_id.to_json();
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace tandor::staff_app
