/*
 * Builds the five report JSON arrays by hand from set queries over shifts whose start lies in the
 * range. Staff hours and client visits aggregate in SQL through totals and are written by
 * totals_json. The other three reports share shift_rows, which reads the shifts, then reads their
 * assignments in a second query and joins them in memory by shift id. Rows are ordered after
 * fetching, by name or by start then id.
 */
#include "modules/reporting/reports.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "http/json_text.hpp"
#include "modules/catalog/name_order.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/list_instant.hpp"

namespace tandor::reporting {

namespace {

using scheduling::append_instant;

// The range terms over shifts s; placeholders :org, :from, :to.
constexpr const char* kInRange = " s.org_id = :org AND s.start_at >= :from AND s.start_at <= :to ";
// A shift's scheduled minutes, to the nearest whole minute.
constexpr const char* kMinutes = "((s.end_at - s.start_at + 30000) / 60000)";

// Writes v in decimal with std::to_chars. Twenty-four bytes hold any long long with its sign, so
// the conversion never runs out of room.
void append_int(std::string& out, long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// Hours with two decimals, from whole minutes: 500 -> 8.33.
void append_hours(std::string& out, long long minutes) {
  // Rounds to the nearest hundredth of an hour. For 500 minutes, (50000 + 30) / 60 = 833, printed
  // as 8.33. For 90 minutes the result is 150, printed as 1.5 because a trailing zero is dropped.
  // For 60 minutes it is 100, printed as 1.
  const long long hundredths = (minutes * 100 + 30) / 60;
  append_int(out, hundredths / 100);
  const long long rest = hundredths % 100;
  if (rest) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + rest / 10));
    if (rest % 10) out.push_back(static_cast<char>('0' + rest % 10));
  }
}

// Points into v for json_text::append_nullable, or is null when v is empty. The pointer is valid
// only while v lives.
const std::string* maybe(const std::optional<std::string>& v) { return v ? &*v : nullptr; }

// Any indicator other than i_ok becomes nullopt, such as the NULL a LEFT JOIN gives for a shift
// with no client.
std::optional<std::string> opt(const std::string& v, soci::indicator i) {
  if (i != soci::i_ok) return std::nullopt;
  return v;
}

// One row of the grouped reports (per staff member or per client).
struct TotalRow {
  std::string id, name;
  // count and minutes come from the query's third and fourth columns: COUNT(*) and the summed
  // rounded minutes.
  long long count = 0, minutes = 0;
};

// Expects four columns (id, name, count, minutes) and binds :org, :from and :to in that order.
// Sorts by name, with id breaking ties so equal names keep a fixed order.
std::vector<TotalRow> totals(soci::session& sql, const std::string& query,
                             const std::string& org_id, const ReportRange& r) {
  std::vector<TotalRow> rows;
  TotalRow row;
  long long from = r.from, to = r.to;
  soci::statement st =
      (sql.prepare << query, soci::into(row.id), soci::into(row.name), soci::into(row.count),
       soci::into(row.minutes), soci::use(org_id), soci::use(from), soci::use(to));
  st.execute();
  while (st.fetch()) rows.push_back(row);
  std::sort(rows.begin(), rows.end(), [](const TotalRow& a, const TotalRow& b) {
    if (a.name != b.name) return catalog::name_less(a.name, b.name);
    return a.id < b.id;
  });
  return rows;
}

// Writes rows in the order given. The two key names differ per report, and an empty vector gives
// [].
std::string totals_json(const std::vector<TotalRow>& rows, const char* id_key,
                        const char* name_key) {
  std::string out = "[";
  for (const auto& row : rows) {
    // out holds only the opening bracket until the first row is written, so a size above one means
    // a comma is due.
    if (out.size() > 1) out.push_back(',');
    out.append("{\"").append(id_key).append("\":");
    json_text::append_string(out, row.id);
    out.append(",\"").append(name_key).append("\":");
    json_text::append_string(out, row.name);
    out.append(",\"shift_count\":");
    append_int(out, row.count);
    out.append(",\"total_minutes\":");
    append_int(out, row.minutes);
    out.append(",\"total_hours\":");
    append_hours(out, row.minutes);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

// A shift in the range with the names shown beside it.
struct ShiftRow {
  std::string id, status;
  long long start_at = 0, end_at = 0;
  int min_staff = 1;
  std::optional<std::string> client, service_type, location;
  std::vector<std::pair<std::string, std::string>> staff;  // (name, id)
  std::vector<scheduling::ClockSummary> clock;
};

// Shifts starting in the range (all statuses, or those `status_terms` keeps),
// by start then id, with their assigned staff in name order.
std::vector<ShiftRow> shift_rows(soci::session& sql, const std::string& org_id,
                                 const ReportRange& r, const std::string& status_terms) {
  std::vector<ShiftRow> rows;
  // Maps a shift id to its position in rows after sorting, so the assignment pass attaches staff
  // without searching.
  std::unordered_map<std::string, size_t> index;
  long long from = r.from, to = r.to;
  {
    // Scoped so this statement and its bound buffers end before the assignment query is prepared.
    ShiftRow row;
    std::string client, type, location;
    soci::indicator client_i = soci::i_null, type_i = soci::i_null, location_i = soci::i_null;
    // status_terms is appended raw after kInRange, so it must be empty or begin with AND. The
    // callers here pass only fixed literals.
    soci::statement st =
        (sql.prepare << std::string("SELECT s.id, s.start_at, s.end_at, s.status, s.min_staff, "
                                    "c.full_name, t.name, l.name FROM shifts s "
                                    "LEFT JOIN clients c ON c.id = s.client_id "
                                    "LEFT JOIN service_types t ON t.id = s.service_type_id "
                                    "LEFT JOIN locations l ON l.id = s.location_id WHERE") +
                            kInRange + status_terms,
         soci::into(row.id), soci::into(row.start_at), soci::into(row.end_at),
         soci::into(row.status), soci::into(row.min_staff), soci::into(client, client_i),
         soci::into(type, type_i), soci::into(location, location_i), soci::use(org_id),
         soci::use(from), soci::use(to));
    st.execute();
    while (st.fetch()) {
      // The row buffer is reused across fetches, so all three optionals are reassigned from their
      // indicators on every row.
      row.client = opt(client, client_i);
      row.service_type = opt(type, type_i);
      row.location = opt(location, location_i);
      rows.push_back(row);
    }
  }
  std::sort(rows.begin(), rows.end(), [](const ShiftRow& a, const ShiftRow& b) {
    return a.start_at != b.start_at ? a.start_at < b.start_at : a.id < b.id;
  });
  // Built only after the sort, because positions taken before it would point at the wrong rows.
  for (size_t i = 0; i < rows.size(); ++i) index.emplace(rows[i].id, i);

  std::string shift_id, staff_id, name;
  // This query applies the range but not status_terms, so it also returns assignments of shifts
  // the first query left out. Those miss the index and are dropped.
  soci::statement st =
      (sql.prepare << std::string("SELECT a.shift_id, st.id, st.full_name FROM shifts s "
                                  "JOIN shift_assignments a ON a.shift_id = s.id "
                                  "JOIN staff st ON st.id = a.staff_id WHERE") +
                          kInRange,
       soci::into(shift_id), soci::into(staff_id), soci::into(name), soci::use(org_id),
       soci::use(from), soci::use(to));
  st.execute();
  while (st.fetch()) {
    const auto it = index.find(shift_id);
    if (it != index.end()) rows[it->second].staff.emplace_back(name, staff_id);
  }
  for (auto& row : rows) {
    std::sort(row.staff.begin(), row.staff.end(), [](const auto& a, const auto& b) {
      if (a.first != b.first) return catalog::name_less(a.first, b.first);
      return a.second < b.second;
    });
  }
  return rows;
}

// Assigned staff names joined by ", ", or null when nobody is assigned.
void append_staff_names(std::string& out, const ShiftRow& row) {
  if (row.staff.empty()) {
    out.append("null");
    return;
  }
  // Names are joined first and escaped once as a single JSON string, such as Ann, Bo.
  std::string names;
  for (const auto& [name, id] : row.staff) {
    if (!names.empty()) names.append(", ");
    names.append(name);
  }
  json_text::append_string(out, names);
}

void append_shift_start(std::string& out, const ShiftRow& row) {
  out.append("{\"shift_id\":");
  json_text::append_string(out, row.id);
  out.append(",\"start_at\":\"");
  append_instant(out, row.start_at);
  out.append("\",\"end_at\":\"");
  append_instant(out, row.end_at);
  out.push_back('"');
}

void append_optional_instant(std::string& out, const std::optional<EpochMs>& at) {
  if (!at) {
    out.append("null");
    return;
  }
  out.push_back('"');
  append_instant(out, *at);
  out.push_back('"');
}

long long scheduled_minutes(const ShiftRow& row) {
  // A zero or negative span becomes 0. Otherwise the span rounds to the nearest minute: 89,999 ms
  // gives 1 and 90,000 ms gives 2.
  const long long ms = row.end_at - row.start_at;
  return ms <= 0 ? 0 : (ms + 30'000) / 60'000;
}

}  // namespace

// The inner joins count only shifts with assignments, once per assigned person. A shift staffed by
// two people adds to two rows. The sum is cast to BIGINT so it reads into the long long field.
std::string staff_hours_json(soci::session& sql, const std::string& org_id, const ReportRange& r) {
  return totals_json(
      totals(sql,
             std::string("SELECT st.id, st.full_name, COUNT(*), CAST(SUM(") + kMinutes +
                 ") AS BIGINT) FROM shifts s JOIN shift_assignments a ON a.shift_id = s.id "
                 "JOIN staff st ON st.id = a.staff_id WHERE" +
                 kInRange + "AND s.status <> 'cancelled' GROUP BY st.id, st.full_name",
             org_id, r),
      "staff_id", "full_name");
}

// The inner join on clients leaves out shifts with no client. Each shift counts once toward its
// client, however many staff it has.
std::string client_visits_json(soci::session& sql, const std::string& org_id,
                               const ReportRange& r) {
  return totals_json(
      totals(sql,
             std::string("SELECT c.id, c.full_name, COUNT(*), CAST(SUM(") + kMinutes +
                 ") AS BIGINT) FROM shifts s JOIN clients c ON c.id = s.client_id WHERE" +
                 kInRange + "AND s.status <> 'cancelled' GROUP BY c.id, c.full_name",
             org_id, r),
      "client_id", "client_name");
}

std::string unfilled_shifts_json(soci::session& sql, const std::string& org_id,
                                 const ReportRange& r) {
  std::string out = "[";
  // Only published shifts are read, so drafts and cancelled shifts are never reported as unfilled.
  for (const auto& row : shift_rows(sql, org_id, r, "AND s.status = 'published'")) {
    const auto assigned = static_cast<long long>(row.staff.size());
    // A shift with min_staff 2 and one assignment is written with assigned_count 1. With two or
    // more it is skipped.
    if (assigned >= row.min_staff) continue;
    if (out.size() > 1) out.push_back(',');
    append_shift_start(out, row);
    out.append(",\"min_staff\":");
    append_int(out, row.min_staff);
    out.append(",\"assigned_count\":");
    append_int(out, assigned);
    out.append(",\"client_name\":");
    json_text::append_nullable(out, maybe(row.client));
    out.append(",\"service_type_name\":");
    json_text::append_nullable(out, maybe(row.service_type));
    out.append(",\"location_name\":");
    json_text::append_nullable(out, maybe(row.location));
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

std::string shift_roster_json(soci::session& sql, const std::string& org_id, const ReportRange& r) {
  std::string out = "[";
  // Cancelled shifts are excluded, while drafts and other statuses appear with their status text.
  for (const auto& row : shift_rows(sql, org_id, r, "AND s.status <> 'cancelled'")) {
    if (out.size() > 1) out.push_back(',');
    append_shift_start(out, row);
    out.append(",\"status\":");
    json_text::append_string(out, row.status);
    out.append(",\"client_name\":");
    json_text::append_nullable(out, maybe(row.client));
    out.append(",\"service_type_name\":");
    json_text::append_nullable(out, maybe(row.service_type));
    out.append(",\"location_name\":");
    json_text::append_nullable(out, maybe(row.location));
    out.append(",\"staff_names\":");
    append_staff_names(out, row);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

// Reads shifts of every status, attaches grouped clock summaries, and writes only shifts that have
// at least one clock event.
std::string shift_variance_json(soci::session& sql, const std::string& org_id,
                                const ReportRange& r) {
  auto rows = shift_rows(sql, org_id, r, "");
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < rows.size(); ++i) index.emplace(rows[i].id, i);
  {
    // e and the first and last locals are reused across fetches. first and last are copied into e
    // on each row before it is pushed.
    scheduling::ClockSummary e;
    std::string shift_id;
    long long from = r.from, to = r.to, first = 0, last = 0;
    // Groups by shift, person and event type, so each summary holds the earliest and latest time
    // of one kind of event for one person.
    soci::statement st =
        (sql.prepare << std::string("SELECT e.shift_id, e.staff_id, e.event_type, "
                                    "MIN(e.occurred_at), MAX(e.occurred_at) FROM shifts s "
                                    "JOIN clock_events e ON e.shift_id = s.id WHERE") +
                            kInRange + "GROUP BY e.shift_id, e.staff_id, e.event_type",
         soci::into(shift_id), soci::into(e.staff_id), soci::into(e.event_type), soci::into(first),
         soci::into(last), soci::use(org_id), soci::use(from), soci::use(to));
    st.execute();
    while (st.fetch()) {
      const auto it = index.find(shift_id);
      if (it == index.end()) continue;
      e.first = first;
      e.last = last;
      rows[it->second].clock.push_back(e);
    }
  }
  std::string out = "[";
  for (const auto& row : rows) {
    if (row.clock.empty()) continue;
    // actual_times folds the per-person summaries into one window. Either end can be absent and is
    // then written as null.
    const auto actual = scheduling::actual_times(row.clock);
    if (out.size() > 1) out.push_back(',');
    append_shift_start(out, row);
    out.append(",\"actual_start_at\":");
    append_optional_instant(out, actual.start);
    out.append(",\"actual_end_at\":");
    append_optional_instant(out, actual.end);
    out.append(",\"client_name\":");
    json_text::append_nullable(out, maybe(row.client));
    out.append(",\"staff_names\":");
    append_staff_names(out, row);
    // Uses the clamped rounding of scheduled_minutes. The hours derive from those minutes, so 500
    // minutes shows as 8.33.
    const long long minutes = scheduled_minutes(row);
    out.append(",\"scheduled_minutes\":");
    append_int(out, minutes);
    out.append(",\"scheduled_hours\":");
    append_hours(out, minutes);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace tandor::reporting
