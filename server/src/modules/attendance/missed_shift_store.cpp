/*
 * Reads and writes missed-shift flags in shift_no_shows through SOCI, and every read, update and
 * delete filters by organisation id, so a flag of another organisation reads as absent.
 * Single-flag reads select kFlagColumns and map them by position into a FlagRow through
 * flag_from_row. Writes bind optional members through NullableText and NullableInstant, so an
 * empty optional becomes SQL NULL. missed_shifts_json does not use FlagRow: it fetches columns
 * straight into locals, joining shift, staff, organisation and optional location, client, service
 * type and reviewer, and writes the JSON text by hand. flag_counts groups flags by resolution for
 * a summary.
 */
#include "modules/attendance/missed_shift_store.hpp"

#include <soci/soci.h>

#include "http/json_text.hpp"
#include "time/instant.hpp"

namespace tandor::attendance {

namespace {

// flag_from_row reads these columns by index, 0 to 13, so adding or moving a column needs the same
// change there.
constexpr const char* kFlagColumns =
    "n.id, n.shift_id, n.staff_id, n.org_id, n.note, n.flagged_by, n.created_at, n.resolution, "
    "n.resolution_note, n.resolved_by, n.resolved_at, n.staff_responded_at, n.staff_reason_code, "
    "n.staff_reason";

// Reads an integer column whatever type the backend reports for it: int, 64-bit, unsigned (cast to
// signed) or double (truncated by the cast). Any other type is read as text and parsed with
// std::stoll, which throws on text that is not a number. It does not look at the NULL indicator,
// so nullable columns go through instant_at.
long long integer_at(const soci::row& r, size_t i) {
  switch (r.get_properties(i).get_data_type()) {
    case soci::dt_integer: return r.get<int>(i);
    case soci::dt_long_long: return r.get<long long>(i);
    case soci::dt_unsigned_long_long: return static_cast<long long>(r.get<unsigned long long>(i));
    case soci::dt_double: return static_cast<long long>(r.get<double>(i));
    default: return std::stoll(r.get<std::string>(i));
  }
}

// NULL gives an empty optional, so an empty string stays distinct from no value.
std::optional<std::string> text_at(const soci::row& r, size_t i) {
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return r.get<std::string>(i);
}

// The same NULL handling for millisecond instants, with the number read through integer_at.
std::optional<EpochMs> instant_at(const soci::row& r, size_t i) {
  if (r.get_indicator(i) == soci::i_null) return std::nullopt;
  return integer_at(r, i);
}

// Relies on the positions in kFlagColumns. id, shift, staff, org, created_at and resolution are
// read as never NULL; the remaining columns may be NULL.
FlagRow flag_from_row(const soci::row& r) {
  FlagRow f;
  f.id = r.get<std::string>(0);
  f.shift_id = r.get<std::string>(1);
  f.staff_id = r.get<std::string>(2);
  f.org_id = r.get<std::string>(3);
  f.note = text_at(r, 4);
  f.flagged_by = text_at(r, 5);
  f.created_at = integer_at(r, 6);
  f.resolution = r.get<std::string>(7);
  f.resolution_note = text_at(r, 8);
  f.resolved_by = text_at(r, 9);
  f.resolved_at = instant_at(r, 10);
  f.staff_responded_at = instant_at(r, 11);
  f.staff_reason_code = text_at(r, 12);
  f.staff_reason = text_at(r, 13);
  return f;
}

// Turns an optional into the value-and-indicator pair that SOCI binds: an empty optional binds as
// NULL with an empty placeholder string. The writers keep these as locals so the bound members
// stay alive until the statement runs.
struct NullableText {
  std::string value;
  soci::indicator ind = soci::i_null;
  explicit NullableText(const std::optional<std::string>& v)
      : value(v.value_or("")), ind(v ? soci::i_ok : soci::i_null) {}
};

// The same for instants, with 0 as the placeholder when the optional is empty.
struct NullableInstant {
  long long value = 0;
  soci::indicator ind = soci::i_null;
  explicit NullableInstant(const std::optional<EpochMs>& v)
      : value(v.value_or(0)), ind(v ? soci::i_ok : soci::i_null) {}
};

// Writes the formatted instant in quotes, or the literal null when the indicator is anything other
// than i_ok.
void append_instant(std::string& out, long long ms, soci::indicator ind) {
  if (ind != soci::i_ok) {
    out.append("null");
    return;
  }
  out.push_back('"');
  out.append(format_instant(ms));
  out.push_back('"');
}

}  // namespace

// An id that exists only in another organisation gives nullopt, just as an unknown id does. The
// loop keeps the last row fetched; with no row the optional stays empty.
std::optional<FlagRow> find_flag(soci::session& sql, const std::string& org_id,
                                 const std::string& flag_id) {
  soci::rowset<soci::row> rows =
      (sql.prepare << std::string("SELECT ") + kFlagColumns +
                          " FROM shift_no_shows n WHERE n.org_id = :org AND n.id = :id",
       soci::use(org_id), soci::use(flag_id));
  std::optional<FlagRow> found;
  for (const auto& r : rows) found = flag_from_row(r);
  return found;
}

// Ordered by creation time, with the id as a tie-breaker, so flags raised in the same millisecond
// still come back in a stable order.
std::vector<FlagRow> flags_of_shift(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id) {
  soci::rowset<soci::row> rows =
      (sql.prepare << std::string("SELECT ") + kFlagColumns +
                          " FROM shift_no_shows n WHERE n.org_id = :org AND n.shift_id = :shift "
                          "ORDER BY n.created_at, n.id",
       soci::use(org_id), soci::use(shift_id));
  std::vector<FlagRow> out;
  for (const auto& r : rows) out.push_back(flag_from_row(r));
  return out;
}

// Writes only the creation columns; the review and explanation columns take the table's defaults
// and are set later through update_flag. ON CONFLICT on (shift_id, staff_id) turns a second flag
// for the same person and shift into a no-op. An affected-row count of 1 or 0 then tells the
// caller whether this call created the flag.
bool insert_flag_if_new(soci::session& sql, const FlagRow& f) {
  NullableText note(f.note), by(f.flagged_by);
  long long at = f.created_at;
  soci::statement st =
      (sql.prepare << "INSERT INTO shift_no_shows (id, shift_id, staff_id, org_id, note, flagged_by, "
                      "created_at, resolution) VALUES (:id, :shift, :staff, :org, :note, :by, :at, "
                      ":resolution) ON CONFLICT (shift_id, staff_id) DO NOTHING",
       soci::use(f.id), soci::use(f.shift_id), soci::use(f.staff_id), soci::use(f.org_id),
       soci::use(note.value, note.ind), soci::use(by.value, by.ind), soci::use(at),
       soci::use(f.resolution));
  // execute(true) runs the statement to completion, so the affected-row count can be read right
  // after.
  st.execute(true);
  return st.get_affected_rows() == 1;
}

// Overwrites every review and explanation column from f, setting them to NULL where f's optionals
// are empty. Callers must therefore pass the whole current row, as read by find_flag, with their
// changes applied. The creation columns are not touched.
void update_flag(soci::session& sql, const FlagRow& f) {
  NullableText note(f.resolution_note), by(f.resolved_by), code(f.staff_reason_code),
      reason(f.staff_reason);
  NullableInstant resolved(f.resolved_at), responded(f.staff_responded_at);
  sql << "UPDATE shift_no_shows SET resolution = :resolution, resolution_note = :note, "
         "resolved_by = :by, resolved_at = :resolved, staff_responded_at = :responded, "
         "staff_reason_code = :code, staff_reason = :reason WHERE org_id = :org AND id = :id",
      soci::use(f.resolution), soci::use(note.value, note.ind), soci::use(by.value, by.ind),
      soci::use(resolved.value, resolved.ind), soci::use(responded.value, responded.ind),
      soci::use(code.value, code.ind), soci::use(reason.value, reason.ind), soci::use(f.org_id),
      soci::use(f.id);
}

// Deletes nothing, and raises no error, when the id is unknown or belongs to another organisation.
void delete_flag(soci::session& sql, const std::string& org_id, const std::string& flag_id) {
  sql << "DELETE FROM shift_no_shows WHERE org_id = :org AND id = :id", soci::use(org_id),
      soci::use(flag_id);
}

// Snapshot used as an audit entry's before or after data. Empty optionals become JSON null and
// instants become formatted text. org_id, note and resolved_at are not included.
nlohmann::json flag_audit_json(const FlagRow& f) {
  using nlohmann::json;
  const auto text = [](const std::optional<std::string>& v) { return v ? json(*v) : json(); };
  const auto instant = [](const std::optional<EpochMs>& v) {
    return v ? json(format_instant(*v)) : json();
  };
  return {{"id", f.id},
          {"shift_id", f.shift_id},
          {"staff_id", f.staff_id},
          {"flagged_at", format_instant(f.created_at)},
          {"flagged_by", text(f.flagged_by)},
          {"resolution", f.resolution},
          {"resolution_note", text(f.resolution_note)},
          {"resolved_by", text(f.resolved_by)},
          {"staff_responded_at", instant(f.staff_responded_at)},
          {"staff_reason_code", text(f.staff_reason_code)},
          {"staff_reason", text(f.staff_reason)}};
}

// Rows come newest shift start first, then by staff name, then by flag id. Each text filter is
// bound twice because the statement names the emptiness test and the comparison as separate
// placeholders. Example: a filter with only from = 1000 binds resolution '', has_from 1, from
// 1000, has_to 0 and to 0, so only shifts starting at or after 1000 pass.
std::string missed_shifts_json(soci::session& sql, const std::string& org_id,
                               const FlagFilter& filter) {
  // Filters that are not set bind '' (or 0 with the flag off), so one
  // statement text serves every combination.
  const std::string resolution = filter.resolution.value_or("");
  const std::string staff = filter.staff_id.value_or("");
  const std::string flag = filter.flag_id.value_or("");
  // A separate on/off value is needed because 0 is itself a valid bound and cannot mean "not set".
  const int has_from = filter.from ? 1 : 0, has_to = filter.to ? 1 : 0;
  const long long from = filter.from.value_or(0), to = filter.to.value_or(0);

  std::string id, shift_id, staff_id, staff_name, zone, location, client, service, resolved_by,
      flagged_by, code, reason, note, res;
  long long start = 0, end = 0, flagged_at = 0, responded = 0;
  // Only columns that can be NULL, from the LEFT JOINs or nullable flag columns, get an indicator.
  // The timezone never needs one because COALESCE falls back to the organisation's zone.
  soci::indicator location_i, client_i, service_i, resolved_by_i, flagged_by_i, code_i, reason_i,
      note_i, responded_i;
  // into() targets and use() values are matched by position. Their order must follow the select
  // list and the order of the placeholders in the text exactly.
  soci::statement st =
      (sql.prepare << "SELECT n.id, n.shift_id, n.staff_id, st.full_name, s.start_at, s.end_at, "
                      "COALESCE(l.timezone, o.timezone), c.full_name, l.name, t.name, n.created_at, "
                      "n.flagged_by, n.staff_responded_at, n.staff_reason_code, n.staff_reason, "
                      "n.resolution, n.resolution_note, u.full_name "
                      "FROM shift_no_shows n JOIN shifts s ON s.id = n.shift_id "
                      "JOIN staff st ON st.id = n.staff_id "
                      "JOIN organisations o ON o.id = n.org_id "
                      "LEFT JOIN locations l ON l.id = s.location_id "
                      "LEFT JOIN clients c ON c.id = s.client_id "
                      "LEFT JOIN service_types t ON t.id = s.service_type_id "
                      "LEFT JOIN users u ON u.id = n.resolved_by "
                      "WHERE n.org_id = :org AND (CAST(:resolution AS TEXT) = '' OR n.resolution = :resolution2) "
                      "AND (:has_from = 0 OR s.start_at >= :from) AND (:has_to = 0 OR s.start_at < :to) "
                      "AND (CAST(:staff AS TEXT) = '' OR n.staff_id = :staff2) AND (CAST(:flag AS TEXT) = '' OR n.id = :flag2) "
                      "ORDER BY s.start_at DESC, st.full_name, n.id",
       soci::into(id), soci::into(shift_id), soci::into(staff_id), soci::into(staff_name),
       soci::into(start), soci::into(end), soci::into(zone), soci::into(client, client_i),
       soci::into(location, location_i), soci::into(service, service_i), soci::into(flagged_at),
       soci::into(flagged_by, flagged_by_i), soci::into(responded, responded_i),
       soci::into(code, code_i), soci::into(reason, reason_i), soci::into(res),
       soci::into(note, note_i), soci::into(resolved_by, resolved_by_i), soci::use(org_id),
       soci::use(resolution), soci::use(resolution), soci::use(has_from), soci::use(from),
       soci::use(has_to), soci::use(to), soci::use(staff), soci::use(staff), soci::use(flag),
       soci::use(flag));
  st.execute();
  // Gives append_nullable a pointer to the fetched text, or nullptr when the column was NULL.
  const auto nullable = [](const std::string& v, soci::indicator i) {
    return i == soci::i_ok ? &v : nullptr;
  };
  std::string out = "[";
  bool first = true;
  // Each fetch overwrites the bound locals, so each object is written from the current row before
  // the next fetch. With no rows the result is [].
  while (st.fetch()) {
    if (!first) out.push_back(',');
    first = false;
    out.append("{\"id\":");
    json_text::append_string(out, id);
    out.append(",\"shift_id\":");
    json_text::append_string(out, shift_id);
    out.append(",\"staff_id\":");
    json_text::append_string(out, staff_id);
    out.append(",\"staff_name\":");
    json_text::append_string(out, staff_name);
    out.append(",\"start_at\":");
    // start, end and flagged_at come from columns that are never NULL, so they are written with
    // i_ok.
    append_instant(out, start, soci::i_ok);
    out.append(",\"end_at\":");
    append_instant(out, end, soci::i_ok);
    out.append(",\"timezone\":");
    json_text::append_string(out, zone);
    out.append(",\"client_name\":");
    json_text::append_nullable(out, nullable(client, client_i));
    out.append(",\"location_name\":");
    json_text::append_nullable(out, nullable(location, location_i));
    out.append(",\"service_type_name\":");
    json_text::append_nullable(out, nullable(service, service_i));
    out.append(",\"flagged_at\":");
    append_instant(out, flagged_at, soci::i_ok);
    out.append(",\"source\":");
    // source is derived rather than stored: a flag with flagged_by set is reported as manual, and
    // one with NULL as auto.
    json_text::append_string(out, flagged_by_i == soci::i_ok ? "manual" : "auto");
    out.append(",\"staff_responded_at\":");
    // An unanswered flag has NULL here and is written as null.
    append_instant(out, responded, responded_i);
    out.append(",\"staff_reason_code\":");
    json_text::append_nullable(out, nullable(code, code_i));
    out.append(",\"staff_reason\":");
    json_text::append_nullable(out, nullable(reason, reason_i));
    out.append(",\"resolution\":");
    json_text::append_string(out, res);
    out.append(",\"resolution_note\":");
    json_text::append_nullable(out, nullable(note, note_i));
    out.append(",\"resolved_by_name\":");
    json_text::append_nullable(out, nullable(resolved_by, resolved_by_i));
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

// Pending flags count whatever their age; the other resolutions count only when resolved at or
// after since. Example: with since = 1000, a flag resolved excused at 900 is left out and one
// resolved at 1200 counts. A resolution outside the four listed is fetched but ignored, and a
// resolution with no rows keeps its count at 0.
FlagCounts flag_counts(soci::session& sql, const std::string& org_id, EpochMs since) {
  FlagCounts c;
  long long at = since;
  std::string resolution;
  long long n = 0;
  soci::statement st =
      (sql.prepare << "SELECT n.resolution, COUNT(*) FROM shift_no_shows n WHERE n.org_id = :org "
                      "AND (n.resolution = 'pending' OR n.resolved_at >= :since) "
                      "GROUP BY n.resolution",
       soci::into(resolution), soci::into(n), soci::use(org_id), soci::use(at));
  st.execute();
  while (st.fetch()) {
    if (resolution == kPending) c.pending = n;
    else if (resolution == "unexcused") c.unexcused = n;
    else if (resolution == "excused") c.excused = n;
    else if (resolution == kWorked) c.worked = n;
  }
  return c;
}

}  // namespace tandor::attendance
