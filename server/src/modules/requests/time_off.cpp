/*
 * Handles time-off requests for whole days: staff ask for them or withdraw them, and the office
 * approves or declines them. Dates travel as "yyyy-MM-dd" text, so plain string comparison orders
 * them, and "today" is computed in the organisation's zone. Status changes go through a
 * compare-and-set update keyed on the status that was read, followed by an audit entry. Approval
 * also declines the person's pending shift claims inside the days and lists the shifts they still
 * hold there. day_span turns the inclusive days into a half-open range of instants that both
 * approval queries use.
 */
#include "modules/requests/time_off.hpp"

#include <date/date.h>
#include <soci/soci.h>

#include <cstdio>
#include <vector>

#include "http/api_error.hpp"
#include "modules/requests/people.hpp"
#include "modules/scheduling/references.hpp"
#include "rates/calendar_date.hpp"
#include "time/instant.hpp"
#include "time/zoned.hpp"
#include "util/ids.hpp"

namespace tandor::requests {

namespace {

// One time_off_requests row. The dates stay as text because that text is what gets stored,
// compared and shown in messages.
struct Request {
  std::string id;
  std::string staff_id;
  std::string kind;
  std::string start_date;
  std::string end_date;
  std::string status;
};

// Parses "yyyy-MM-dd" into a local day with no zone attached. The callers shown pass dates that
// came from the database.
date::local_days to_day(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  std::sscanf(text.c_str(), "%4d-%2u-%2u", &y, &m, &d);
  return date::local_days{date::year{y} / date::month{m} / date::day{d}};
}

// Gives the organisation's current local date in the same text format as the stored dates, so it
// can be compared with them as strings.
std::string today(const std::string& zone, EpochMs now) {
  return date::format("%F", instant_to_wall(zone, now).day);
}

std::optional<Request> find_request(soci::session& sql, const std::string& org_id, const std::string& id) {
  Request r;
  sql << "SELECT id, staff_id, kind, start_date, end_date, status FROM time_off_requests "
         "WHERE org_id = :org AND id = :id",
      soci::into(r.id), soci::into(r.staff_id), soci::into(r.kind), soci::into(r.start_date),
      soci::into(r.end_date), soci::into(r.status), soci::use(org_id), soci::use(id);
  if (!sql.got_data()) return std::nullopt;
  return r;
}

Request require_request(soci::session& sql, const std::string& org_id, const std::string& id) {
  auto r = find_request(sql, org_id, id);
  if (!r) throw not_found("That time-off request was not found.");
  return std::move(*r);
}

nlohmann::json audit_json(const Request& r, const std::string& status) {
  return {{"id", r.id},         {"staff_id", r.staff_id}, {"kind", r.kind},
          {"start_date", r.start_date}, {"end_date", r.end_date}, {"status", status}};
}

// "on 2026-03-02" or "from 2026-03-02 to 2026-03-04".
std::string days_text(const Request& r) {
  // A single day and a range read differently in messages.
  return r.start_date == r.end_date ? "on " + r.start_date : "from " + r.start_date + " to " + r.end_date;
}

// Moves the request from `from` to `status`; false when someone else moved it first.
bool settle(soci::session& sql, const std::string& org_id, const Request& r, const char* status,
            const std::optional<std::string>& note, bool set_note, EpochMs now) {
  long long at = now;
  std::string to = status, note_text = note.value_or("");
  soci::indicator note_ind = note ? soci::i_ok : soci::i_null;
  if (set_note) {
    soci::statement st =
        (sql.prepare << "UPDATE time_off_requests SET status = :status, manager_note = :note, "
                        "decided_at = :now WHERE org_id = :org AND id = :id AND status = :from",
         soci::use(to), soci::use(note_text, note_ind), soci::use(at), soci::use(org_id), soci::use(r.id),
         soci::use(r.status));
    st.execute(true);
    return st.get_affected_rows() > 0;
  }
  soci::statement st = (sql.prepare << "UPDATE time_off_requests SET status = :status, decided_at = :now "
                                       "WHERE org_id = :org AND id = :id AND status = :from",
                        soci::use(to), soci::use(at), soci::use(org_id), soci::use(r.id), soci::use(r.status));
  st.execute(true);
  return st.get_affected_rows() > 0;
}

void settle_or_refuse(soci::session& sql, const std::string& org_id, const Request& r, const char* status,
                      const std::optional<std::string>& note, bool set_note, const AuditActor& actor,
                      EpochMs now) {
  if (!settle(sql, org_id, r, status, note, set_note, now)) {
    throw conflict("This time-off request was changed by someone else; reload and try again.");
  }
  record_audit(sql,
               {org_id, actor, status, "time_off_requests", r.id, audit_json(r, r.status), audit_json(r, status)},
               now);
}

// Returns the text unchanged once it passes the calendar check, so what is stored is exactly what
// was sent.
std::string required_day(const std::string& text, const char* name) {
  if (!rates::is_calendar_date(text)) throw bad_request(std::string(name) + " must be a date like 2026-03-02.");
  return text;
}

}  // namespace

bool is_time_off_kind(const std::string& w) {
  return w == "vacation" || w == "sick" || w == "personal" || w == "other";
}

DaySpan day_span(const std::string& zone, const std::string& first, const std::string& last) {
  return {wall_to_instant(zone, to_day(first), 0), wall_to_instant(zone, to_day(last) + date::days(1), 0)};
}

std::string request_time_off(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                             const std::string& kind, const std::string& start_date,
                             const std::string& end_date, const std::optional<std::string>& reason,
                             EpochMs now) {
  if (!is_time_off_kind(kind)) throw bad_request("kind must be one of vacation, sick, personal or other.");
  // Both dates are checked while the struct is built, before any database read. A malformed date
  // is therefore refused even if the staff id is unknown.
  Request r{new_uuid(), staff_id, kind, required_day(start_date, "start_date"),
            required_day(end_date, "end_date"), "pending"};
  if (r.end_date < r.start_date) throw bad_request("end_date must not be before start_date.");
  const auto member = require_acting_member(sql, org_id, staff_id);
  // A request that starts today is allowed; only days before the organisation's current date are
  // refused.
  if (r.start_date < today(scheduling::org_zone(sql, org_id), now)) {
    throw bad_request("Time off can't start in the past.");
  }
  // Two inclusive ranges overlap when each one starts no later than the other ends. For example,
  // an existing request for the 3rd to the 5th and a new one for the 5th to the 7th overlap,
  // because 3 ≤ 7 and 5 ≥ 5. Declined and cancelled requests do not count.
  int overlapping = 0;
  sql << "SELECT COUNT(*) FROM time_off_requests WHERE org_id = :org AND staff_id = :staff "
         "AND status IN ('pending', 'approved') AND start_date <= :last AND end_date >= :first",
      soci::into(overlapping), soci::use(org_id), soci::use(member.id), soci::use(r.end_date),
      soci::use(r.start_date);
  if (overlapping > 0) throw conflict("These days overlap time off you have already asked for.");

  long long at = now;
  std::string reason_text = reason.value_or("");
  soci::indicator reason_ind = reason ? soci::i_ok : soci::i_null;
  sql << "INSERT INTO time_off_requests (id, org_id, staff_id, kind, reason, start_date, end_date, status, "
         "created_at) VALUES (:id, :org, :staff, :kind, :reason, :first, :last, 'pending', :now)",
      soci::use(r.id), soci::use(org_id), soci::use(member.id), soci::use(r.kind),
      soci::use(reason_text, reason_ind), soci::use(r.start_date), soci::use(r.end_date), soci::use(at);
  record_audit(sql,
               {org_id, actor_of(member), "created", "time_off_requests", r.id, std::nullopt,
                audit_json(r, "pending")},
               now);
  // Goes to everyone who holds the time_off.manage permission, not to one manager.
  notify_deciders(sql, org_id, "time_off.manage", "Time-off request",
                  member.full_name + " asked for time off " + days_text(r) + ".", now);
  return r.id;
}

void withdraw_time_off(soci::session& sql, const std::string& org_id, const std::string& staff_id,
                       const std::string& request_id, EpochMs now) {
  const auto member = require_acting_member(sql, org_id, staff_id);
  const auto r = find_request(sql, org_id, request_id);
  if (!r || r->staff_id != member.id) throw not_found("That time-off request was not found.");
  // The comparison is strict, so on the first day itself approved time off can no longer be
  // withdrawn. A pending request can be withdrawn whatever its dates.
  const bool before_start = today(scheduling::org_zone(sql, org_id), now) < r->start_date;
  if (!(r->status == "pending" || (r->status == "approved" && before_start))) {
    throw conflict(r->status == "approved" ? "Time off that has started can't be withdrawn."
                                           : "This time-off request is already " + r->status + ".");
  }
  // Passing false keeps any manager note that was already on the request.
  settle_or_refuse(sql, org_id, *r, "cancelled", std::nullopt, false, actor_of(member), now);
  // r is the copy read before the update, so it still shows the old status. The deciders are told
  // only when time off they had approved is being given up.
  if (r->status == "approved") {
    notify_deciders(sql, org_id, "time_off.manage", "Time off withdrawn",
                    member.full_name + " withdrew approved time off " + days_text(*r) + ".", now);
  }
}

nlohmann::json approve_time_off(soci::session& sql, const std::string& org_id, const std::string& request_id,
                                const std::optional<std::string>& manager_note, const AuditActor& actor,
                                EpochMs now) {
  const auto r = require_request(sql, org_id, request_id);
  if (r.status != "pending") throw conflict("This time-off request is already " + r.status + ".");
  // The status is settled first, so that if this approval loses to another decision, nothing below
  // runs.
  settle_or_refuse(sql, org_id, r, "approved", manager_note, true, actor, now);

  // span.to is midnight after the last day. For example, the 2nd to the 4th covers midnight on the
  // 2nd up to, but not including, midnight on the 5th.
  const auto span = day_span(scheduling::org_zone(sql, org_id), r.start_date, r.end_date);
  long long from = span.from, to = span.to;

  // The person's pending claims inside the range: they are out of open shifts now.
  std::vector<std::string> claims;
  {
    std::string id;
    soci::statement st =
        (sql.prepare << "SELECT c.id FROM shift_claims c JOIN shifts s ON s.id = c.shift_id "
                        "WHERE c.org_id = :org AND c.staff_id = :staff AND c.status = 'pending' "
                        "AND s.start_at < :to AND s.end_at > :from ORDER BY c.id",
         soci::into(id), soci::use(org_id), soci::use(r.staff_id), soci::use(to), soci::use(from));
    st.execute();
    while (st.fetch()) claims.push_back(id);
  }
  long long at = now;
  // Each claim is declined with its own compare-and-set. If a claim was decided after the list was
  // read, the update matches nothing and it gets no audit entry.
  for (const auto& id : claims) {
    soci::statement st = (sql.prepare << "UPDATE shift_claims SET status = 'declined', decided_at = :now "
                                         "WHERE org_id = :org AND id = :id AND status = 'pending'",
                          soci::use(at), soci::use(org_id), soci::use(id));
    st.execute(true);
    if (st.get_affected_rows() == 0) continue;
    record_audit(sql,
                 {org_id, actor, "declined", "shift_claims", id,
                  nlohmann::json{{"id", id}, {"staff_id", r.staff_id}, {"status", "pending"}},
                  nlohmann::json{{"id", id}, {"staff_id", r.staff_id}, {"status", "declined"}}},
                 now);
  }

  // These shifts are reported and never unassigned; the office decides what to do with them.
  nlohmann::json shifts = nlohmann::json::array();
  {
    std::string id, status, zone, location, service;
    long long start = 0, end = 0;
    soci::indicator zone_ind = soci::i_null, location_ind = soci::i_null, service_ind = soci::i_null;
    soci::statement st =
        (sql.prepare << "SELECT s.id, s.start_at, s.end_at, s.status, l.timezone, l.name, sv.name "
                        // From the person's assignments outward: CROSS JOIN keeps SQLite
                        // from walking every earlier shift of the organisation instead.
                        "FROM shift_assignments a CROSS JOIN shifts s "
                        "LEFT JOIN locations l ON l.id = s.location_id "
                        "LEFT JOIN service_types sv ON sv.id = s.service_type_id "
                        "WHERE s.id = a.shift_id AND s.org_id = :org AND a.staff_id = :staff "
                        "AND s.status <> 'cancelled' "
                        "AND s.start_at < :to AND s.end_at > :from ORDER BY s.start_at, s.id",
         soci::into(id), soci::into(start), soci::into(end), soci::into(status), soci::into(zone, zone_ind),
         soci::into(location, location_ind), soci::into(service, service_ind), soci::use(org_id),
         soci::use(r.staff_id), soci::use(to), soci::use(from));
    st.execute();
    const auto org_tz = scheduling::org_zone(sql, org_id);
    while (st.fetch()) {
      shifts.push_back({{"id", id},
                        {"start_at", format_instant(start)},
                        {"end_at", format_instant(end)},
                        {"timezone", zone_ind == soci::i_ok && !zone.empty() ? zone : org_tz},
                        {"status", status},
                        {"location_name", location_ind == soci::i_ok ? nlohmann::json(location) : nullptr},
                        {"service_type_name", service_ind == soci::i_ok ? nlohmann::json(service) : nullptr}});
    }
  }
  // The person is notified only if their staff row can still be found.
  if (const auto m = find_member(sql, org_id, r.staff_id)) {
    notify_member(sql, org_id, *m, "Time off approved", "Your time off " + days_text(r) + " was approved.", now);
  }
  return shifts;
}

void decline_time_off(soci::session& sql, const std::string& org_id, const std::string& request_id,
                      const std::optional<std::string>& manager_note, const AuditActor& actor, EpochMs now) {
  const auto r = require_request(sql, org_id, request_id);
  if (r.status != "pending") throw conflict("This time-off request is already " + r.status + ".");
  // Like approval, declining writes the manager note or NULL.
  settle_or_refuse(sql, org_id, r, "declined", manager_note, true, actor, now);
  if (const auto m = find_member(sql, org_id, r.staff_id)) {
    notify_member(sql, org_id, *m, "Time off declined", "Your time off " + days_text(r) + " was declined.", now);
  }
}

}  // namespace tandor::requests
