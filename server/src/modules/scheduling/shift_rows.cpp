/*
 * Maps shift records to and from the shifts, shift_segments and shift_claims tables through soci.
 * kShiftSelect fixes the column order that read_shift_row reads by index, and the finders append
 * their WHERE clauses to it. insert_shift and update_shift bind every field through local copies,
 * using Nullable for optional columns. Every statement filters on org_id, so a row of another
 * organisation is never read or changed by id alone. cancel_pending_claims reports how many claims
 * it changed, so callers know whether to notify.
 */
#include "modules/scheduling/shift_rows.hpp"

#include <soci/soci.h>

#include "util/ids.hpp"

namespace tandor::scheduling {

// Column positions 0 to 18 here must match the indices in read_shift_row; the trailing space lets
// a WHERE clause be appended directly.
const char* const kShiftSelect =
    "SELECT s.id, s.org_id, s.series_id, s.occurrence_start, s.start_at, s.end_at, s.status, "
    "s.client_id, s.service_type_id, s.location_id, s.notes, s.break_minutes, s.min_staff, "
    "s.open_for_pickup, s.cancellation_reason, s.payroll_approved, s.billing_approved, "
    "s.created_at, s.updated_at FROM shifts s ";

namespace {

std::optional<std::string> text_at(const soci::row& r, size_t i) {
  // SQL NULL becomes nullopt rather than an empty string.
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return r.get<std::string>(i);
}

// Integer columns come back as int, long long or double depending on the
// engine and the column's declared type; read any of them.
long long integer_at(const soci::row& r, size_t i) {
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_integer: return r.get<int>(i);
    case soci::dt_long_long: return r.get<long long>(i);
    case soci::dt_unsigned_long_long: return static_cast<long long>(r.get<unsigned long long>(i));
    // Doubles are truncated toward zero; any other type is read as text and parsed, which throws
    // if it is not a number.
    case soci::dt_double: return static_cast<long long>(r.get<double>(i));
    default: return std::stoll(r.get<std::string>(i));
  }
}

std::optional<long long> optional_integer_at(const soci::row& r, size_t i) {
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return integer_at(r, i);
}

// Bound value and indicator of an optional column.
template <class T>
struct Nullable {
  // The value defaults to T{} when the optional is empty; the i_null indicator then makes the
  // database store NULL instead.
  T value{};
  soci::indicator ind;
  // The value and indicator must stay alive until the statement runs, so Nullable objects are
  // locals in the function that executes it.
  explicit Nullable(const std::optional<T>& v) : value(v.value_or(T{})), ind(v ? soci::i_ok : soci::i_null) {}
};

}  // namespace

Shift read_shift_row(const soci::row& r) {
  Shift s;
  s.id = r.get<std::string>(0);
  s.org_id = r.get<std::string>(1);
  s.series_id = text_at(r, 2);
  s.occurrence_start = optional_integer_at(r, 3);
  s.start_at = integer_at(r, 4);
  s.end_at = integer_at(r, 5);
  s.status = r.get<std::string>(6);
  s.client_id = text_at(r, 7);
  s.service_type_id = text_at(r, 8);
  s.location_id = text_at(r, 9);
  s.notes = text_at(r, 10);
  // Break minutes stay unset when the column is NULL.
  if (auto b = optional_integer_at(r, 11)) s.break_minutes = static_cast<int>(*b);
  s.min_staff = static_cast<int>(integer_at(r, 12));
  // Flags are stored as integers; any nonzero value reads as true.
  s.open_for_pickup = integer_at(r, 13) != 0;
  s.cancellation_reason = text_at(r, 14);
  s.payroll_approved = integer_at(r, 15) != 0;
  s.billing_approved = integer_at(r, 16) != 0;
  s.created_at = integer_at(r, 17);
  s.updated_at = integer_at(r, 18);
  return s;
}

std::optional<Shift> find_shift(soci::session& sql, const std::string& org_id,
                                const std::string& id) {
  soci::rowset<soci::row> rows = (sql.prepare << std::string(kShiftSelect) +
                                                     "WHERE s.org_id = :org AND s.id = :id",
                                  soci::use(org_id), soci::use(id));
  // Returns the first row if there is one, else nullopt.
  for (const auto& r : rows) return read_shift_row(r);
  return std::nullopt;
}

std::vector<Shift> series_shifts_from(soci::session& sql, const std::string& org_id,
                                      const std::string& series_id, EpochMs from_ms) {
  // Copied into a long long so soci binds a type it supports.
  long long from = from_ms;
  soci::rowset<soci::row> rows =
      (sql.prepare << std::string(kShiftSelect) +
                          "WHERE s.org_id = :org AND s.series_id = :series AND s.start_at >= :from "
                          "ORDER BY s.start_at, s.id",
       soci::use(org_id), soci::use(series_id), soci::use(from));
  std::vector<Shift> out;
  for (const auto& r : rows) out.push_back(read_shift_row(r));
  return out;
}

void insert_shift(soci::session& sql, const Shift& s, const std::optional<std::string>& created_by) {
  Nullable<std::string> series(s.series_id), client(s.client_id), service(s.service_type_id),
      location(s.location_id), notes(s.notes), reason(s.cancellation_reason), by(created_by);
  Nullable<long long> occurrence(s.occurrence_start ? std::optional<long long>(*s.occurrence_start)
                                                    : std::nullopt);
  Nullable<int> brk(s.break_minutes);
  // EpochMs values and flags are copied into long long and int locals for binding, with booleans
  // stored as 1 or 0.
  long long start = s.start_at, end = s.end_at, created = s.created_at, updated = s.updated_at;
  int min_staff = s.min_staff, open = s.open_for_pickup ? 1 : 0, payroll = s.payroll_approved ? 1 : 0,
      billing = s.billing_approved ? 1 : 0;
  sql << "INSERT INTO shifts (id, org_id, series_id, occurrence_start, start_at, end_at, status, "
         "client_id, service_type_id, location_id, notes, break_minutes, min_staff, open_for_pickup, "
         "cancellation_reason, payroll_approved, billing_approved, created_by, created_at, updated_at) "
         "VALUES (:id, :org, :series, :occ, :start, :end, :status, :client, :service, :location, "
         ":notes, :brk, :min_staff, :open, :reason, :payroll, :billing, :by, :created, :updated)",
      soci::use(s.id), soci::use(s.org_id), soci::use(series.value, series.ind),
      soci::use(occurrence.value, occurrence.ind), soci::use(start), soci::use(end),
      soci::use(s.status), soci::use(client.value, client.ind),
      soci::use(service.value, service.ind), soci::use(location.value, location.ind),
      soci::use(notes.value, notes.ind), soci::use(brk.value, brk.ind), soci::use(min_staff),
      soci::use(open), soci::use(reason.value, reason.ind), soci::use(payroll), soci::use(billing),
      soci::use(by.value, by.ind), soci::use(created), soci::use(updated);
}

void update_shift(soci::session& sql, const Shift& s) {
  Nullable<std::string> series(s.series_id), client(s.client_id), service(s.service_type_id),
      location(s.location_id), notes(s.notes), reason(s.cancellation_reason);
  Nullable<int> brk(s.break_minutes);
  long long start = s.start_at, end = s.end_at, updated = s.updated_at;
  int min_staff = s.min_staff, open = s.open_for_pickup ? 1 : 0, payroll = s.payroll_approved ? 1 : 0,
      billing = s.billing_approved ? 1 : 0;
  // occurrence_start, created_by and created_at are not part of the update, and the WHERE on
  // org_id means an id from another organisation changes nothing.
  sql << "UPDATE shifts SET series_id = :series, start_at = :start, end_at = :end, status = :status, "
         "client_id = :client, service_type_id = :service, location_id = :location, notes = :notes, "
         "break_minutes = :brk, min_staff = :min_staff, open_for_pickup = :open, "
         "cancellation_reason = :reason, payroll_approved = :payroll, billing_approved = :billing, "
         "updated_at = :updated WHERE org_id = :org AND id = :id",
      soci::use(series.value, series.ind), soci::use(start), soci::use(end), soci::use(s.status),
      soci::use(client.value, client.ind), soci::use(service.value, service.ind),
      soci::use(location.value, location.ind), soci::use(notes.value, notes.ind),
      soci::use(brk.value, brk.ind), soci::use(min_staff), soci::use(open),
      soci::use(reason.value, reason.ind), soci::use(payroll), soci::use(billing),
      soci::use(updated), soci::use(s.org_id), soci::use(s.id);
}

void delete_shift_row(soci::session& sql, const std::string& org_id, const std::string& id) {
  sql << "DELETE FROM shifts WHERE org_id = :org AND id = :id", soci::use(org_id), soci::use(id);
}

std::vector<Segment> shift_segments(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id) {
  soci::rowset<soci::row> rows =
      (sql.prepare << "SELECT id, service_type_id, start_at, end_at FROM shift_segments "
                      "WHERE org_id = :org AND shift_id = :shift ORDER BY position",
       soci::use(org_id), soci::use(shift_id));
  std::vector<Segment> out;
  for (const auto& r : rows) {
    out.push_back({r.get<std::string>(0), r.get<std::string>(1), integer_at(r, 2), integer_at(r, 3)});
  }
  return out;
}

void replace_segments(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                      const std::vector<Segment>& segments) {
  // Delete, then reinsert: an empty list leaves the shift with no segments.
  sql << "DELETE FROM shift_segments WHERE org_id = :org AND shift_id = :shift", soci::use(org_id),
      soci::use(shift_id);
  int position = 0;
  for (const auto& seg : segments) {
    // Existing segment ids are kept; new segments get a fresh uuid.
    const auto id = seg.id.empty() ? new_uuid() : seg.id;
    long long start = seg.start_at, end = seg.end_at;
    sql << "INSERT INTO shift_segments (id, org_id, shift_id, position, service_type_id, start_at, "
           "end_at) VALUES (:id, :org, :shift, :pos, :service, :start, :end)",
        soci::use(id), soci::use(org_id), soci::use(shift_id), soci::use(position),
        soci::use(seg.service_type_id), soci::use(start), soci::use(end);
    ++position;
  }
}

int cancel_pending_claims(soci::session& sql, const std::string& org_id,
                          const std::string& shift_id, EpochMs now) {
  long long at = now;
  soci::statement st = (sql.prepare << "UPDATE shift_claims SET status = 'cancelled', decided_at = :now "
                                       "WHERE org_id = :org AND shift_id = :shift AND status = 'pending'",
                        soci::use(at), soci::use(org_id), soci::use(shift_id));
  // execute(true) runs the update once, so get_affected_rows can report the number of claims
  // cancelled; zero means none were pending.
  st.execute(true);
  return static_cast<int>(st.get_affected_rows());
}

}  // namespace tandor::scheduling
