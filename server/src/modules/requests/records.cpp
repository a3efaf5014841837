/*
 * Builds the JSON records for shift claims, swap requests and time-off requests of one
 * organisation, either as lists or as a single record. Each list function prepares one SELECT
 * whose filter skips a condition when its bound text is empty, binds result columns and parameters
 * by position, and turns the rows into JSON. Claims and time off first collect all rows and only
 * then run their per-row queries for claim flags and conflicting-shift counts. Claims and swaps
 * share the shift columns, the joins and the put_shift layout, and the single-record functions
 * reuse the list functions with only the id filter set.
 */
#include "modules/requests/records.hpp"

#include <soci/soci.h>

#include <vector>

#include "http/api_error.hpp"
#include "modules/requests/claim_flags.hpp"
#include "modules/requests/time_off.hpp"
#include "modules/scheduling/references.hpp"
#include "time/instant.hpp"

namespace tandor::requests {

namespace {

// A nullable text column read through an indicator.
struct Text {
  std::string value;
  soci::indicator ind = soci::i_null;
  // The indicator decides, not value: the bound variables are reused from row to row, so a NULL
  // column is shown as null whatever text value still holds.
  nlohmann::json json() const { return ind == soci::i_ok ? nlohmann::json(value) : nlohmann::json(nullptr); }
  bool present() const { return ind == soci::i_ok; }
};

// The shift columns every claim and swap row carries, after the request's own.
const char* const kShiftColumns =
    "s.id, s.start_at, s.end_at, s.location_id, s.service_type_id, l.timezone, l.name, sv.name, sv.color ";
const char* const kShiftJoins =
    "JOIN shifts s ON s.id = r.shift_id LEFT JOIN locations l ON l.id = s.location_id "
    "LEFT JOIN service_types sv ON sv.id = s.service_type_id ";
// The filter, bound as four texts in order: status twice, staff, id.
const char* const kClaimFilter =
    "WHERE r.org_id = :org AND (CAST(:s1 AS TEXT) = '' OR r.status = :s2) "
    "AND (CAST(:p1 AS TEXT) = '' OR r.staff_id = :p2) AND (CAST(:i1 AS TEXT) = '' OR r.id = :i2) "
    "ORDER BY r.created_at DESC, r.id";

// Result holders in the order of kShiftColumns; bind_shift must exchange them in exactly that
// order because soci matches into() targets to columns by position.
struct ShiftColumns {
  std::string id;
  long long start_at = 0, end_at = 0;
  Text location_id, service_type_id, zone, location_name, service_name, service_color;
};

void bind_shift(soci::statement& st, ShiftColumns& c) {
  st.exchange(soci::into(c.id));
  st.exchange(soci::into(c.start_at));
  st.exchange(soci::into(c.end_at));
  for (Text* t : {&c.location_id, &c.service_type_id, &c.zone, &c.location_name, &c.service_name,
                  &c.service_color}) {
    st.exchange(soci::into(t->value, t->ind));
  }
}

std::string zone_of(const ShiftColumns& c, const std::string& org_zone) {
  // A location's own time zone wins only when it is set and non-empty; a shift with no location,
  // or one whose timezone is NULL or '', falls back to the organisation's zone.
  return c.zone.present() && !c.zone.value.empty() ? c.zone.value : org_zone;
}

// Callers choose the names of the start and end fields: claims use start_at and end_at, swaps use
// shift_start_at and shift_end_at.
void put_shift(nlohmann::json& out, const ShiftColumns& c, const std::string& zone, const char* start_name,
               const char* end_name) {
  out["shift_id"] = c.id;
  out[start_name] = format_instant(c.start_at);
  out[end_name] = format_instant(c.end_at);
  out["timezone"] = zone;
  out["location_name"] = c.location_name.json();
  out["service_type_name"] = c.service_name.json();
  out["service_type_color"] = c.service_color.json();
}

nlohmann::json single(nlohmann::json list, const char* what) {
  // An empty list becomes a 404 naming the kind, e.g. "That claim was not found."; otherwise the
  // first row is returned.
  if (list.empty()) throw not_found(std::string("That ") + what + " was not found.");
  return std::move(list[0]);
}

}  // namespace

nlohmann::json claim_records(soci::session& sql, const std::string& org_id, const RequestFilter& f) {
  const auto basis = read_flag_basis(sql, org_id);
  struct Row {
    std::string id, staff_id, staff_name, status;
    Text note;
    long long created_at = 0;
    ShiftColumns shift;
  };
  std::vector<Row> rows;
  {
    // One Row is bound once and overwritten by each fetch; push_back copies it, so every stored
    // row keeps its own values.
    Row r;
    soci::statement st(sql);
    st.alloc();
    st.prepare(std::string("SELECT r.id, r.staff_id, st.full_name, r.status, r.note, r.created_at, ") +
               kShiftColumns + "FROM shift_claims r JOIN staff st ON st.id = r.staff_id " + kShiftJoins +
               kClaimFilter);
    st.exchange(soci::into(r.id));
    st.exchange(soci::into(r.staff_id));
    st.exchange(soci::into(r.staff_name));
    st.exchange(soci::into(r.status));
    st.exchange(soci::into(r.note.value, r.note.ind));
    st.exchange(soci::into(r.created_at));
    bind_shift(st, r.shift);
    st.exchange(soci::use(org_id));
    // Each filter member is bound twice, once for the emptiness test (:s1, :p1, :i1) and once for
    // the comparison (:s2, :p2, :i2), in placeholder order after :org.
    for (const auto* v : {&f.status, &f.status, &f.staff_id, &f.staff_id, &f.id, &f.id}) {
      st.exchange(soci::use(*v));
    }
    st.define_and_bind();
    // execute(false) runs the query without fetching, so the loop's first fetch yields the first
    // row.
    st.execute(false);
    while (st.fetch()) rows.push_back(r);
  }
  nlohmann::json out = nlohmann::json::array();
  for (const auto& r : rows) {
    const auto zone = zone_of(r.shift, basis.org_zone);
    // Only id, org_id and the start and end times are filled in for claim_flags; the resolved zone
    // is passed to it separately.
    scheduling::Shift shift;
    shift.id = r.shift.id;
    shift.org_id = org_id;
    shift.start_at = r.shift.start_at;
    shift.end_at = r.shift.end_at;
    // Flags are computed here, after the claim statement has finished fetching, because
    // claim_flags runs its own queries on the same session.
    const auto flags = claim_flags(sql, basis, shift, zone, r.staff_id);
    nlohmann::json j = {{"id", r.id},
                        {"staff_id", r.staff_id},
                        {"staff_name", r.staff_name},
                        {"status", r.status},
                        {"note", r.note.json()},
                        {"outside_availability", flags.outside_availability},
                        {"would_exceed_weekly_limit", flags.would_exceed_weekly_limit},
                        {"created_at", format_instant(r.created_at)}};
    put_shift(j, r.shift, zone, "start_at", "end_at");
    out.push_back(std::move(j));
  }
  return out;
}

nlohmann::json swap_records(soci::session& sql, const std::string& org_id, const RequestFilter& f) {
  const auto org_tz = scheduling::org_zone(sql, org_id);
  std::string id, status, requester_id, requester_name;
  Text target_id, target_name, note;
  long long created_at = 0;
  ShiftColumns shift;
  soci::statement st(sql);
  st.alloc();
  st.prepare(std::string("SELECT r.id, r.status, r.requester_staff_id, rq.full_name, r.target_staff_id, "
                         "tg.full_name, r.note, r.created_at, ") +
             kShiftColumns +
             "FROM swap_requests r JOIN staff rq ON rq.id = r.requester_staff_id "
             "LEFT JOIN staff tg ON tg.id = r.target_staff_id " +
             kShiftJoins +
             "WHERE r.org_id = :org AND (CAST(:s1 AS TEXT) = '' OR r.status = :s2) "
             "AND (CAST(:p1 AS TEXT) = '' OR r.requester_staff_id = :p2 OR r.target_staff_id = :p3) "
             "AND (CAST(:i1 AS TEXT) = '' OR r.id = :i2) ORDER BY r.created_at DESC, r.id");
  st.exchange(soci::into(id));
  st.exchange(soci::into(status));
  st.exchange(soci::into(requester_id));
  st.exchange(soci::into(requester_name));
  st.exchange(soci::into(target_id.value, target_id.ind));
  st.exchange(soci::into(target_name.value, target_name.ind));
  st.exchange(soci::into(note.value, note.ind));
  st.exchange(soci::into(created_at));
  bind_shift(st, shift);
  st.exchange(soci::use(org_id));
  // The staff filter is bound three times, so it matches a swap made by the person (:p2) or one
  // they were asked to cover (:p3).
  for (const auto* v : {&f.status, &f.status, &f.staff_id, &f.staff_id, &f.staff_id, &f.id, &f.id}) {
    st.exchange(soci::use(*v));
  }
  st.define_and_bind();
  st.execute(false);
  nlohmann::json out = nlohmann::json::array();
  // Swaps need no further query per row, so records are built while fetching.
  while (st.fetch()) {
    nlohmann::json j = {{"id", id},
                        {"status", status},
                        {"requester_staff_id", requester_id},
                        {"requester_name", requester_name},
                        {"target_staff_id", target_id.json()},
                        {"target_name", target_name.json()},
                        {"note", note.json()},
                        {"created_at", format_instant(created_at)}};
    put_shift(j, shift, zone_of(shift, org_tz), "shift_start_at", "shift_end_at");
    out.push_back(std::move(j));
  }
  return out;
}

nlohmann::json time_off_records(soci::session& sql, const std::string& org_id, const RequestFilter& f) {
  const auto org_tz = scheduling::org_zone(sql, org_id);
  struct Row {
    std::string id, staff_id, staff_name, kind, start_date, end_date, status;
    Text reason, manager_note;
    long long created_at = 0;
  };
  std::vector<Row> rows;
  {
    Row r;
    soci::statement st(sql);
    st.alloc();
    // Time off reuses kClaimFilter, so its status, staff and id filtering and its newest-first
    // order are the same as for claims.
    st.prepare(std::string("SELECT r.id, r.staff_id, st.full_name, r.kind, r.start_date, r.end_date, r.status, "
                           "r.reason, r.manager_note, r.created_at FROM time_off_requests r "
                           "JOIN staff st ON st.id = r.staff_id ") +
               kClaimFilter);
    st.exchange(soci::into(r.id));
    st.exchange(soci::into(r.staff_id));
    st.exchange(soci::into(r.staff_name));
    st.exchange(soci::into(r.kind));
    st.exchange(soci::into(r.start_date));
    st.exchange(soci::into(r.end_date));
    st.exchange(soci::into(r.status));
    st.exchange(soci::into(r.reason.value, r.reason.ind));
    st.exchange(soci::into(r.manager_note.value, r.manager_note.ind));
    st.exchange(soci::into(r.created_at));
    st.exchange(soci::use(org_id));
    for (const auto* v : {&f.status, &f.status, &f.staff_id, &f.staff_id, &f.id, &f.id}) {
      st.exchange(soci::use(*v));
    }
    st.define_and_bind();
    st.execute(false);
    while (st.fetch()) rows.push_back(r);
  }
  nlohmann::json out = nlohmann::json::array();
  for (const auto& r : rows) {
    // Shifts the person still holds on those days, whatever the request's state.
    const auto span = day_span(org_tz, r.start_date, r.end_date);
    long long from = span.from, to = span.to;
    int conflicts = 0;
    // A shift overlaps when it starts before the span's end and ends after its start. With from
    // 1000 and to 2000, a shift from 1900 to 2100 counts but one from 2000 to 2200 does not, and
    // cancelled shifts never count.
    sql << "SELECT COUNT(*) FROM shifts s JOIN shift_assignments a ON a.shift_id = s.id "
           "WHERE s.org_id = :org AND a.staff_id = :staff AND s.status <> 'cancelled' "
           "AND s.start_at < :to AND s.end_at > :from",
        soci::into(conflicts), soci::use(org_id), soci::use(r.staff_id), soci::use(to), soci::use(from);
    out.push_back({{"id", r.id},
                   {"staff_id", r.staff_id},
                   {"staff_name", r.staff_name},
                   {"kind", r.kind},
                   {"reason", r.reason.json()},
                   {"start_date", r.start_date},
                   {"end_date", r.end_date},
                   {"conflicting_shift_count", conflicts},
                   {"status", r.status},
                   {"manager_note", r.manager_note.json()},
                   {"created_at", format_instant(r.created_at)}});
  }
  return out;
}

nlohmann::json claim_record(soci::session& sql, const std::string& org_id, const std::string& id) {
  // Empty status and staff leave only the id condition, so the record is found whatever its status
  // or person.
  return single(claim_records(sql, org_id, {"", "", id}), "claim");
}
nlohmann::json swap_record(soci::session& sql, const std::string& org_id, const std::string& id) {
  return single(swap_records(sql, org_id, {"", "", id}), "swap request");
}
nlohmann::json time_off_record(soci::session& sql, const std::string& org_id, const std::string& id) {
  return single(time_off_records(sql, org_id, {"", "", id}), "time-off request");
}

}  // namespace tandor::requests
