#include "modules/scheduling/clock_events.hpp"

#include <soci/soci.h>

#include <map>

#include "http/json_text.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {

bool is_clock_out_type(const std::string& t) {
  return t != kClockIn && t != "break_start" && t != "break_end";
}

namespace {

template <class Keep>
ActualTimes actual_times_where(const std::vector<ClockSummary>& events, Keep keep) {
  ActualTimes out;
  struct Stretch {
    std::optional<EpochMs> last_in, last_out;
  };
  std::map<std::string, Stretch> people;
  for (const auto& e : events) {
    if (!keep(e)) continue;
    auto& p = people[e.staff_id];
    if (e.event_type == kClockIn) {
      if (!out.start || e.first < *out.start) out.start = e.first;
      if (!p.last_in || e.last > *p.last_in) p.last_in = e.last;
    } else if (is_clock_out_type(e.event_type)) {
      if (!out.end || e.last > *out.end) out.end = e.last;
      if (!p.last_out || e.last > *p.last_out) p.last_out = e.last;
    }
  }
  for (const auto& [id, p] : people) {
    if (p.last_in && (!p.last_out || *p.last_out < *p.last_in)) {
      out.end.reset();
      break;
    }
  }
  return out;
}

}  // namespace

ActualTimes actual_times(const std::vector<ClockSummary>& events) {
  return actual_times_where(events, [](const ClockSummary&) { return true; });
}

ActualTimes actual_times_of(const std::vector<ClockSummary>& events, const std::string& staff_id) {
  return actual_times_where(events, [&](const ClockSummary& e) { return e.staff_id == staff_id; });
}

std::string shift_clock_events_json(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id) {
  std::string id, staff_id, staff_name, type, adjusted_by;
  long long at = 0, original = 0;
  soci::indicator original_ind = soci::i_null, adjusted_ind = soci::i_null;
  soci::statement st =
      (sql.prepare << "SELECT e.id, e.staff_id, st.full_name, e.event_type, e.occurred_at, "
                      "e.original_occurred_at, u.full_name FROM clock_events e "
                      "JOIN staff st ON st.id = e.staff_id LEFT JOIN users u ON u.id = e.adjusted_by "
                      "WHERE e.org_id = :org AND e.shift_id = :shift "
                      "ORDER BY e.occurred_at, e.created_at, e.id",
       soci::into(id), soci::into(staff_id), soci::into(staff_name), soci::into(type),
       soci::into(at), soci::into(original, original_ind), soci::into(adjusted_by, adjusted_ind),
       soci::use(org_id), soci::use(shift_id));
  st.execute();
  std::string out = "[";
  bool first = true;
  while (st.fetch()) {
    if (!first) out.push_back(',');
    first = false;
    out.append("{\"id\":");
    json_text::append_string(out, id);
    out.append(",\"staff_id\":");
    json_text::append_string(out, staff_id);
    out.append(",\"staff_name\":");
    json_text::append_string(out, staff_name);
    out.append(",\"event_type\":");
    json_text::append_string(out, type);
    out.append(",\"occurred_at\":\"");
    out.append(format_instant(at));
    out.append("\",\"is_adjusted\":");
    const bool adjusted = original_ind == soci::i_ok;
    json_text::append_bool(out, adjusted);
    out.append(",\"original_occurred_at\":");
    if (adjusted) {
      out.push_back('"');
      out.append(format_instant(original));
      out.push_back('"');
    } else {
      out.append("null");
    }
    out.append(",\"adjusted_by_name\":");
    json_text::append_nullable(out, adjusted_ind == soci::i_ok ? &adjusted_by : nullptr);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

bool has_clocked_in(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                    const std::string& staff_id) {
  int n = 0;
  sql << "SELECT COUNT(*) FROM clock_events WHERE org_id = :org AND shift_id = :shift "
         "AND staff_id = :staff AND event_type = 'clock_in'",
      soci::into(n), soci::use(org_id), soci::use(shift_id), soci::use(staff_id);
  return n > 0;
}

bool any_assigned_clocked_in(soci::session& sql, const std::string& org_id,
                             const std::string& shift_id) {
  int n = 0;
  sql << "SELECT COUNT(*) FROM clock_events e JOIN shift_assignments a "
         "ON a.shift_id = e.shift_id AND a.staff_id = e.staff_id "
         "WHERE e.org_id = :org AND e.shift_id = :shift AND e.event_type = 'clock_in'",
      soci::into(n), soci::use(org_id), soci::use(shift_id);
  return n > 0;
}

}  // namespace tandor::scheduling
