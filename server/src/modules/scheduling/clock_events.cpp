/*
 * Turns a shift's clock events into the figures the schedule uses: the actual start and end, JSON
 * lists of events, and the status the events imply. Callers pass per-person, per-type summaries
 * into actual_times, or use clock_progress to read a shift's raw events and feed the result to
 * status_from_clock. Event lists rely on kClockEventOrder, so the latest fetched row for a person
 * is their current state.
 */
#include "modules/scheduling/clock_events.hpp"

#include <soci/soci.h>

#include <map>

#include "http/json_text.hpp"
#include "modules/scheduling/model.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {

bool is_clock_out_type(const std::string& t) {
  // Any type other than these three, including types not listed here, counts as an out.
  return t != kClockIn && t != "break_start" && t != "break_end";
}

namespace {

template <class Keep>
ActualTimes actual_times_where(const std::vector<ClockSummary>& events, Keep keep) {
  // start is the earliest clock-in and end the latest out. Each person's latest in and out are
  // tracked so an open stretch can clear end. Break types match neither branch and are ignored.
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
    // An out at exactly the same ms as the last in counts as out, because only a strictly earlier
    // out leaves the person in. Example: A in at 09:00 and out at 17:00, B in at 09:05 with no
    // out, gives start 09:00 and no end.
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

namespace {

// Appends the ClockEvent objects of the events matching `where` (over alias
// e, binding :org and :key), comma-separated, in time order. Returns how many.
int append_clock_events(soci::session& sql, const std::string& org_id, const std::string& key,
                        const std::string& where, std::string& out) {
  // These bound variables are overwritten on each fetch, so each object is appended before the
  // next fetch.
  std::string id, staff_id, staff_name, type, adjusted_by;
  long long at = 0, original = 0;
  // Indicators start at null, and a NULL column leaves them null so the JSON gets null for that
  // field.
  soci::indicator original_ind = soci::i_null, adjusted_ind = soci::i_null;
  soci::statement st =
      (sql.prepare << "SELECT e.id, e.staff_id, st.full_name, e.event_type, e.occurred_at, "
                      "e.original_occurred_at, u.full_name "
                      "FROM clock_events e JOIN staff st ON st.id = e.staff_id "
                      "LEFT JOIN users u ON u.id = e.adjusted_by WHERE e.org_id = :org AND " +
                          where + " ORDER BY " + kClockEventOrder,
       soci::into(id), soci::into(staff_id), soci::into(staff_name), soci::into(type),
       soci::into(at), soci::into(original, original_ind), soci::into(adjusted_by, adjusted_ind),
       soci::use(org_id), soci::use(key));
  st.execute();
  int n = 0;
  while (st.fetch()) {
    // Adds a comma before every object except the first.
    if (n++) out.push_back(',');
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
    // is_adjusted follows original_occurred_at being set, not whether an adjusting user is known.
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
  return n;
}

}  // namespace

std::string shift_clock_events_json(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id) {
  std::string out = "[";
  // The count is not needed here; an empty match yields "[]".
  append_clock_events(sql, org_id, shift_id, "e.shift_id = :key", out);
  out.push_back(']');
  return out;
}

std::string clock_event_json(soci::session& sql, const std::string& org_id,
                             const std::string& event_id) {
  std::string out;
  append_clock_events(sql, org_id, event_id, "e.id = :key", out);
  return out;
}

std::optional<std::string> status_from_clock(const std::string& status, const ClockProgress& p) {
  // Example: a published shift with someone in gives in_progress; an in_progress shift with no
  // clock-in left gives published; a published shift with no clock-in gives nullopt.
  if (status == kDraft || status == kCancelled) return std::nullopt;
  std::string wanted;
  if (!p.any_clock_in) {
    if (status != kInProgress && status != kCompleted) return std::nullopt;
    wanted = kPublished;
  } else {
    wanted = !p.anyone_in && p.all_expected_out ? kCompleted : kInProgress;
  }
  if (wanted == status) return std::nullopt;
  return wanted;
}

ClockProgress clock_progress(soci::session& sql, const std::string& org_id,
                             const std::string& shift_id) {
  struct Person {
    bool clocked_in = false;  // has a clock-in on the shift
    bool in = false;          // the latest event leaves them in
  };
  std::map<std::string, Person> people;
  {
    std::string staff_id, type;
    soci::statement st =
        (sql.prepare << std::string("SELECT e.staff_id, e.event_type FROM clock_events e "
                                    "WHERE e.org_id = :org AND e.shift_id = :shift "
                                    "ORDER BY ") +
                            kClockEventOrder,
         soci::into(staff_id), soci::into(type), soci::use(org_id), soci::use(shift_id));
    st.execute();
    // Rows come in time order, so in ends as the state left by each person's latest event, and a
    // break_start still leaves them in.
    while (st.fetch()) {
      auto& p = people[staff_id];
      if (type == kClockIn) p.clocked_in = true;
      p.in = !is_clock_out_type(type);
    }
  }
  ClockProgress out;
  for (const auto& [id, p] : people) {
    if (p.clocked_in) out.any_clock_in = true;
    if (p.in) out.anyone_in = true;
  }
  // This starts true, so a shift with nobody expected counts as everyone out. It turns false when
  // any assigned person who is not marked no-show has no clock-in or is still in.
  out.all_expected_out = true;
  std::string staff_id;
  soci::statement st =
      (sql.prepare << "SELECT a.staff_id FROM shift_assignments a WHERE a.org_id = :org "
                      "AND a.shift_id = :shift AND NOT EXISTS (SELECT 1 FROM shift_no_shows n "
                      "WHERE n.shift_id = a.shift_id AND n.staff_id = a.staff_id)",
       soci::into(staff_id), soci::use(org_id), soci::use(shift_id));
  st.execute();
  while (st.fetch()) {
    const auto it = people.find(staff_id);
    if (it == people.end() || !it->second.clocked_in || it->second.in) out.all_expected_out = false;
  }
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
  // The join to assignments means clock-ins by people not assigned to the shift don't count.
  sql << "SELECT COUNT(*) FROM clock_events e JOIN shift_assignments a "
         "ON a.shift_id = e.shift_id AND a.staff_id = e.staff_id "
         "WHERE e.org_id = :org AND e.shift_id = :shift AND e.event_type = 'clock_in'",
      soci::into(n), soci::use(org_id), soci::use(shift_id);
  return n > 0;
}

}  // namespace tandor::scheduling
