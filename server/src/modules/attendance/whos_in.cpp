/*
 * Builds the presence list as JSON text from a single query. Each active staff row is joined to
 * its latest clock event (le) and its latest clock-in (ci), then to that clock-in's shift,
 * location and client. Rows are written in name order with a fixed set of fields, and NULL columns
 * become JSON null through their indicators.
 */
#include "modules/attendance/whos_in.hpp"

#include <soci/soci.h>

#include "http/json_text.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "time/instant.hpp"

namespace tandor::attendance {

namespace {

// Each person's latest event and latest clock-in are found through the
// (staff_id, occurred_at, recorded_order) index: one short probe per person.
std::string latest_of(const char* extra) {
  // A correlated subquery that returns the id of the person's newest event in their organisation.
  // extra narrows it further and has to start with " AND".
  return std::string(
             "(SELECT e.id FROM clock_events e WHERE e.staff_id = st.id AND "
             "e.org_id = st.org_id") +
         extra + " ORDER BY " + scheduling::kClockEventOrderDesc + " LIMIT 1)";
}

}  // namespace

std::string whos_in_json(soci::session& sql, const std::string& org_id) {
  std::string id, name, employment, last_type, device, shift_id, location, client;
  long long clocked_in_at = 0;
  // Every nullable column has its own indicator, read again after each fetch.
  soci::indicator employment_i = soci::i_null, last_i = soci::i_null, at_i = soci::i_null,
                  device_i = soci::i_null, shift_i = soci::i_null, location_i = soci::i_null,
                  client_i = soci::i_null;
  soci::statement st =
      (sql.prepare << "SELECT st.id, st.full_name, st.employment_type, le.event_type, "
                      "ci.occurred_at, ci.device_id, ci.shift_id, l.name, c.full_name "
                      "FROM staff st "
                      "LEFT JOIN clock_events le ON le.id = " +
                          latest_of("") + " LEFT JOIN clock_events ci ON ci.id = " +
                          latest_of(" AND e.event_type = 'clock_in'") +
                          " LEFT JOIN shifts s ON s.id = ci.shift_id AND s.org_id = st.org_id "
                          "LEFT JOIN locations l ON l.id = s.location_id "
                          "LEFT JOIN clients c ON c.id = s.client_id "
                          "WHERE st.org_id = :org AND st.active = 1 ORDER BY st.full_name, st.id",
       soci::into(id), soci::into(name), soci::into(employment, employment_i),
       soci::into(last_type, last_i), soci::into(clocked_in_at, at_i), soci::into(device, device_i),
       soci::into(shift_id, shift_i), soci::into(location, location_i),
       soci::into(client, client_i), soci::use(org_id));
  st.execute();
  // Gives a pointer to the value only when the column is not NULL, the form append_nullable takes.
  const auto nullable = [](const std::string& v, soci::indicator i) {
    return i == soci::i_ok ? &v : nullptr;
  };
  std::string out = "[";
  bool first = true;
  while (st.fetch()) {
    // No events at all means not in. Someone whose latest event is break_start is in and on a
    // break. Someone whose latest event is a clock-out is not in, yet still gets clocked_in_at and
    // the place names from their last clock-in.
    const bool in = last_i == soci::i_ok && !scheduling::is_clock_out_type(last_type);
    const bool on_break = in && last_type == "break_start";
    // A comma goes before every object except the first.
    if (!first) out.push_back(',');
    first = false;
    out.append("{\"staff_id\":");
    json_text::append_string(out, id);
    out.append(",\"full_name\":");
    json_text::append_string(out, name);
    out.append(",\"employment_type\":");
    json_text::append_nullable(out, nullable(employment, employment_i));
    out.append(",\"is_clocked_in\":");
    json_text::append_bool(out, in);
    out.append(",\"on_break\":");
    json_text::append_bool(out, on_break);
    out.append(",\"clocked_in_at\":");
    // The stored epoch milliseconds are turned into text by format_instant and wrapped in quotes.
    if (at_i == soci::i_ok) {
      out.push_back('"');
      out.append(format_instant(clocked_in_at));
      out.push_back('"');
    } else {
      out.append("null");
    }
    out.append(",\"device_id\":");
    json_text::append_nullable(out, nullable(device, device_i));
    out.append(",\"location_name\":");
    json_text::append_nullable(out, nullable(location, location_i));
    out.append(",\"client_name\":");
    json_text::append_nullable(out, nullable(client, client_i));
    out.append(",\"shift_id\":");
    json_text::append_nullable(out, nullable(shift_id, shift_i));
    out.push_back('}');
  }
  // With no active staff the result is "[]".
  out.push_back(']');
  return out;
}

}  // namespace tandor::attendance
