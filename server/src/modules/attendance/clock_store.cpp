/*
 * Implements the organisation-scoped SQL behind office clock corrections: single-event reads, row
 * locks on people and shifts, lookups of an event's neighbours in time order, inserts that number
 * each person's events, time corrections, deletions and the choice of shift for an unattached
 * clock-in. Every single-event read goes through read_one, which binds :org and then :key and
 * turns NULL columns into empty optionals. Locks add FOR UPDATE only on PostgreSQL, so they hold
 * only inside the caller's transaction. insert_event reads the person's highest recorded_order
 * before writing, so two concurrent inserts for one person could take the same number unless they
 * are serialised, which lock_staff does. event_audit_json shapes a row for audit entries and
 * leaves out latitude, longitude and recorded_order.
 */
#include "modules/attendance/clock_store.hpp"

#include <soci/soci.h>

#include "modules/scheduling/clock_events.hpp"
#include "time/instant.hpp"

namespace tandor::attendance {

namespace {

// The backend name is checked on every call. Only PostgreSQL gets row locks, because SQLite's
// write transaction already holds the whole database.
bool is_postgres(soci::session& sql) { return sql.get_backend_name() == "postgresql"; }

// Reads at most one event: "SELECT <columns> FROM clock_events e WHERE e.org_id
// = :org AND <where> [ORDER BY …] LIMIT 1", binding :org and :key.
std::optional<ClockEventRow> read_one(soci::session& sql, const std::string& org_id,
                                      const std::string& key, const std::string& where_and_order) {
  // Nullable columns are read into plain temporaries, each with an indicator that starts at
  // i_null. They are copied into the optionals only after the fetch.
  ClockEventRow e;
  std::string shift, adjusted_by, device;
  long long at = 0, original = 0, order = 0, created = 0;
  soci::indicator shift_i = soci::i_null, original_i = soci::i_null, adjusted_i = soci::i_null,
                  device_i = soci::i_null;
  // where_and_order is pasted into the SQL text, so its only placeholder may be :key. The use()
  // calls bind in order of appearance, :org first and then :key.
  sql << "SELECT e.id, e.org_id, e.staff_id, e.shift_id, e.event_type, e.occurred_at, "
         "e.original_occurred_at, e.adjusted_by, e.device_id, e.recorded_order, e.created_at "
         "FROM clock_events e WHERE e.org_id = :org AND " +
             where_and_order + " LIMIT 1",
      soci::into(e.id), soci::into(e.org_id), soci::into(e.staff_id), soci::into(shift, shift_i),
      soci::into(e.event_type), soci::into(at), soci::into(original, original_i),
      soci::into(adjusted_by, adjusted_i), soci::into(device, device_i), soci::into(order),
      soci::into(created), soci::use(org_id), soci::use(key);
  // No row means the id is unknown to this organisation, including an id that belongs to another
  // organisation.
  if (!sql.got_data()) return std::nullopt;
  // i_ok marks a non-NULL column; NULL leaves the optional empty. Latitude and longitude are never
  // selected, so rows read here always carry them empty.
  if (shift_i == soci::i_ok) e.shift_id = shift;
  e.occurred_at = at;
  if (original_i == soci::i_ok) e.original_occurred_at = original;
  if (adjusted_i == soci::i_ok) e.adjusted_by = adjusted_by;
  if (device_i == soci::i_ok) e.device_id = device;
  e.recorded_order = order;
  e.created_at = created;
  return e;
}

// The row-value comparison orders events by occurred_at, then recorded_order, then created_at,
// then id. Ties in time therefore still have a definite neighbour: with three events at 09:00
// numbered 3, 4 and 5, the neighbours of number 4 are numbers 3 and 5, both at 09:00. `e.id <>
// :id` keeps e out of its own result, and the descending order for `before` makes LIMIT 1 return
// the nearest event rather than the oldest one.
std::optional<EpochMs> neighbour_time(soci::session& sql, const ClockEventRow& e, bool before) {
  // use() needs modifiable lvalues, so the const row's fields are copied into locals. The id is
  // bound twice because it appears under two names, :id and :id2.
  long long at = e.occurred_at, order = e.recorded_order, created = e.created_at, found = 0;
  const std::string text =
      std::string(
          "SELECT e.occurred_at FROM clock_events e WHERE e.org_id = :org AND "
          "e.staff_id = :staff AND e.id <> :id AND "
          "(e.occurred_at, e.recorded_order, e.created_at, e.id) ") +
      (before ? "<" : ">") + " (:at, :ord, :created, :id2) ORDER BY " +
      (before ? scheduling::kClockEventOrderDesc : scheduling::kClockEventOrder) + " LIMIT 1";
  sql << text, soci::into(found), soci::use(e.org_id), soci::use(e.staff_id), soci::use(e.id),
      soci::use(at), soci::use(order), soci::use(created), soci::use(e.id);
  if (!sql.got_data()) return std::nullopt;
  return found;
}

}  // namespace

// An inactive person is still returned, with active false, so refusing them is up to the caller.
// The flag is stored as an integer and converted here.
std::optional<StaffMember> lock_staff(soci::session& sql, const std::string& org_id,
                                      const std::string& staff_id) {
  StaffMember s;
  int active = 0;
  sql << std::string("SELECT id, full_name, active FROM staff WHERE org_id = :org AND id = :id") +
             (is_postgres(sql) ? " FOR UPDATE" : ""),
      soci::into(s.id), soci::into(s.full_name), soci::into(active), soci::use(org_id),
      soci::use(staff_id);
  if (!sql.got_data()) return std::nullopt;
  s.active = active != 0;
  return s;
}

// Only the presence of the row matters; the selected id is discarded.
bool lock_shift(soci::session& sql, const std::string& org_id, const std::string& shift_id) {
  std::string id;
  sql << std::string("SELECT id FROM shifts WHERE org_id = :org AND id = :id") +
             (is_postgres(sql) ? " FOR UPDATE" : ""),
      soci::into(id), soci::use(org_id), soci::use(shift_id);
  return sql.got_data();
}

std::optional<ClockEventRow> find_event(soci::session& sql, const std::string& org_id,
                                        const std::string& event_id) {
  return read_one(sql, org_id, event_id, "e.id = :key");
}

std::optional<ClockEventRow> latest_event(soci::session& sql, const std::string& org_id,
                                          const std::string& staff_id) {
  return read_one(sql, org_id, staff_id,
                  std::string("e.staff_id = :key ORDER BY ") + scheduling::kClockEventOrderDesc);
}

std::optional<ClockEventRow> latest_clock_in(soci::session& sql, const std::string& org_id,
                                             const std::string& staff_id) {
  return read_one(sql, org_id, staff_id,
                  std::string("e.staff_id = :key AND e.event_type = 'clock_in' ORDER BY ") +
                      scheduling::kClockEventOrderDesc);
}

// Runs two queries, the earlier neighbour first. Either side is empty at the ends of the person's
// history.
Neighbours neighbours_of(soci::session& sql, const ClockEventRow& e) {
  return {neighbour_time(sql, e, true), neighbour_time(sql, e, false)};
}

// The number is the person's maximum plus one, so a first event gets 1. After the highest-numbered
// event is deleted, the next insert takes that number again. The number is written back into e so
// the caller can see it.
void insert_event(soci::session& sql, ClockEventRow& e) {
  long long order = 0;
  sql << "SELECT COALESCE(MAX(recorded_order), 0) + 1 FROM clock_events "
         "WHERE org_id = :org AND staff_id = :staff",
      soci::into(order), soci::use(e.org_id), soci::use(e.staff_id);
  e.recorded_order = order;
  // Absent optionals are bound with i_null. The "" and 0 placeholders only fill the variables and
  // are never stored.
  std::string shift = e.shift_id.value_or(""), device = e.device_id.value_or("");
  soci::indicator shift_i = e.shift_id ? soci::i_ok : soci::i_null;
  soci::indicator device_i = e.device_id ? soci::i_ok : soci::i_null;
  double latitude = e.latitude.value_or(0), longitude = e.longitude.value_or(0);
  soci::indicator latitude_i = e.latitude ? soci::i_ok : soci::i_null;
  soci::indicator longitude_i = e.longitude ? soci::i_ok : soci::i_null;
  // original_occurred_at and adjusted_by are not inserted, so every new event starts uncorrected.
  long long at = e.occurred_at, created = e.created_at;
  sql << "INSERT INTO clock_events (id, org_id, staff_id, shift_id, event_type, occurred_at, "
         "device_id, latitude, longitude, recorded_order, created_at) VALUES (:id, :org, :staff, "
         ":shift, :type, :at, :device, :lat, :lon, :ord, :created)",
      soci::use(e.id), soci::use(e.org_id), soci::use(e.staff_id), soci::use(shift, shift_i),
      soci::use(e.event_type), soci::use(at), soci::use(device, device_i),
      soci::use(latitude, latitude_i), soci::use(longitude, longitude_i), soci::use(order),
      soci::use(created);
}

// All three columns are overwritten from e, so the caller must set original_occurred_at and
// adjusted_by before calling; an empty optional writes NULL. An unknown id updates nothing and
// raises no error.
void update_event_time(soci::session& sql, const ClockEventRow& e) {
  long long at = e.occurred_at, original = e.original_occurred_at.value_or(0);
  soci::indicator original_i = e.original_occurred_at ? soci::i_ok : soci::i_null;
  std::string by = e.adjusted_by.value_or("");
  soci::indicator by_i = e.adjusted_by ? soci::i_ok : soci::i_null;
  sql << "UPDATE clock_events SET occurred_at = :at, original_occurred_at = :original, "
         "adjusted_by = :by WHERE org_id = :org AND id = :id",
      soci::use(at), soci::use(original, original_i), soci::use(by, by_i), soci::use(e.org_id),
      soci::use(e.id);
}

void delete_event(soci::session& sql, const std::string& org_id, const std::string& event_id) {
  sql << "DELETE FROM clock_events WHERE org_id = :org AND id = :id", soci::use(org_id),
      soci::use(event_id);
}

// Checks assignment only; the shift's status is not read here.
bool is_assigned(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                 const std::string& staff_id) {
  int n = 0;
  sql << "SELECT COUNT(*) FROM shift_assignments WHERE org_id = :org AND shift_id = :shift "
         "AND staff_id = :staff",
      soci::into(n), soci::use(org_id), soci::use(shift_id), soci::use(staff_id);
  return n > 0;
}

// Example: now 09:00 and early_ms 15 min make soon 09:15. A shift running 08:00–16:00 and another
// at 09:10–12:00 both pass the filter. The CASE ranks the running one 0 and the upcoming one 1, so
// the 08:00 shift wins. A shift ending exactly at now is excluded. The same instant is bound under
// two names (:now, :now2).
std::optional<std::string> shift_to_clock_into(soci::session& sql, const std::string& org_id,
                                               const std::string& staff_id, EpochMs now,
                                               EpochMs early_ms) {
  long long at = now, at2 = now, soon = now + early_ms;
  std::string id;
  sql << "SELECT s.id FROM shifts s JOIN shift_assignments a ON a.shift_id = s.id "
         "WHERE s.org_id = :org AND a.staff_id = :staff AND s.status NOT IN ('draft', 'cancelled') "
         "AND s.start_at <= :soon AND s.end_at > :now "
         "ORDER BY CASE WHEN s.start_at <= :now2 THEN 0 ELSE 1 END, s.start_at, s.id LIMIT 1",
      soci::into(id), soci::use(org_id), soci::use(staff_id), soci::use(soon), soci::use(at),
      soci::use(at2);
  if (!sql.got_data()) return std::nullopt;
  return id;
}

// Absent optionals become JSON null, and instants are formatted text rather than milliseconds.
nlohmann::json event_audit_json(const ClockEventRow& e) {
  using nlohmann::json;
  const auto opt = [](const std::optional<std::string>& v) { return v ? json(*v) : json(); };
  return {{"id", e.id},
          {"staff_id", e.staff_id},
          {"shift_id", opt(e.shift_id)},
          {"event_type", e.event_type},
          {"occurred_at", format_instant(e.occurred_at)},
          {"original_occurred_at",
           e.original_occurred_at ? json(format_instant(*e.original_occurred_at)) : json()},
          {"adjusted_by", opt(e.adjusted_by)},
          {"device_id", opt(e.device_id)}};
}

}  // namespace tandor::attendance
