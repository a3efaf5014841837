/*
 * Sends shift alerts one organisation at a time. For each organisation it reads the alert
 * settings. For each enabled rule in kRules it moves the window by the rule's offset and queries
 * the (shift, staff) pairs whose anchor falls inside it. Each pair is then handled in its own
 * transaction: the situation is checked again, the send is recorded in shift_alerts_sent, and the
 * notification is added. Because the record is inserted before the notification and conflicts are
 * ignored, passes that overlap add each alert only once.
 */
#include "modules/attendance/shift_alerts.hpp"

#include <soci/soci.h>

#include <vector>

#include "modules/attendance/clock_store.hpp"
#include "modules/scheduling/business_activity.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/references.hpp"
#include "modules/settings/alert_settings.hpp"
#include "notifications/notifications.hpp"

namespace tandor::attendance {

namespace {

constexpr EpochMs kMinuteMs = 60'000;

enum class Anchor { start, end };

// type is matched against both the settings rows and shift_alerts_sent.alert_type; anchor and sign
// set the window direction; wants_clocked_in picks which presence check still_holds uses.
struct AlertRule {
  const char* type;
  Anchor anchor;
  int sign;            // -1: before the anchor, +1: after it
  bool wants_clocked_in;
  const char* title;
};

// overdue and missed_shift share anchor, sign and check, and differ only by the offset each has in
// the settings.
constexpr AlertRule kRules[] = {
    {"starting_soon", Anchor::start, -1, false, "Shift starting soon"},
    {"overdue", Anchor::start, +1, false, "Not clocked in"},
    {"missed_shift", Anchor::start, +1, false, "Missed shift"},
    {"ending_soon", Anchor::end, -1, true, "Shift ending soon"},
    {"missed_clockout", Anchor::end, +1, true, "Missed clock-out"},
};

// One row per assigned staff member per shift.
struct Candidate {
  std::string shift_id;
  std::string staff_id;
  std::string user_id;
  EpochMs start_at = 0;
  EpochMs end_at = 0;
  std::optional<std::string> location_id;
};

// Assigned staff with a login on shifts of the organisation whose anchor lies
// in (lo, hi], without this alert yet. Start-anchored rules walk the
// (organisation, start) index, end-anchored ones the index of unsettled
// shifts by end.
std::vector<Candidate> candidates(soci::session& sql, const std::string& org_id,
                                  const AlertRule& rule, EpochMs lo, EpochMs hi) {
  const bool by_start = rule.anchor == Anchor::start;
  // The range text is chosen from two fixed literals; lo and hi are bound as values.
  const std::string range = by_start ? "s.start_at > :lo AND s.start_at <= :hi"
                                     : "s.end_at > :lo AND s.end_at <= :hi";
  std::vector<Candidate> out;
  // c, location, start and end are the fetch targets, overwritten on each row and copied into out.
  Candidate c;
  std::string location;
  soci::indicator location_i = soci::i_null;
  long long start = 0, end = 0, lo_v = lo, hi_v = hi;
  const std::string type = rule.type;
  soci::statement st =
      (sql.prepare << "SELECT s.id, a.staff_id, st.user_id, s.start_at, s.end_at, s.location_id "
                      "FROM shifts s JOIN shift_assignments a ON a.shift_id = s.id "
                      "JOIN staff st ON st.id = a.staff_id "
                      "WHERE " + range + " AND s.org_id = :org "
                      "AND status IN ('published', 'in_progress', 'missed') "
                      "AND st.active = 1 AND st.user_id IS NOT NULL "
                      "AND NOT EXISTS (SELECT 1 FROM shift_alerts_sent x WHERE x.shift_id = s.id "
                      "AND x.staff_id = a.staff_id AND x.alert_type = :type) "
                      "ORDER BY s.start_at, s.id, a.staff_id",
       soci::into(c.shift_id), soci::into(c.staff_id), soci::into(c.user_id), soci::into(start),
       soci::into(end), soci::into(location, location_i), soci::use(lo_v), soci::use(hi_v),
       soci::use(org_id), soci::use(type));
  st.execute();
  while (st.fetch()) {
    c.start_at = start;
    c.end_at = end;
    // A NULL location_id becomes nullopt, which is then passed to shift_zone.
    c.location_id = location_i == soci::i_ok ? std::optional(location) : std::nullopt;
    out.push_back(c);
  }
  return out;
}

// Clocked in now, on this shift.
bool clocked_in_on(soci::session& sql, const std::string& org_id, const Candidate& c) {
  // True only if the latest event is not an out-type and the latest clock-in belongs to this
  // shift; someone clocked in on a different shift counts as not clocked in here.
  const auto latest = latest_event(sql, org_id, c.staff_id);
  if (!latest || scheduling::is_clock_out_type(latest->event_type)) return false;
  const auto opened = latest_clock_in(sql, org_id, c.staff_id);
  return opened && opened->shift_id == c.shift_id;
}

bool still_holds(soci::session& sql, const std::string& org_id, const AlertRule& rule,
                 const Candidate& c, EpochMs now) {
  // starting_soon lapses once the shift has started.
  if (rule.anchor == Anchor::start && rule.sign < 0 && now >= c.start_at) return false;
  // overdue and missed_shift lapse once the shift has ended.
  if (rule.anchor == Anchor::start && rule.sign > 0 && now >= c.end_at) return false;
  // ending_soon lapses at the end; missed_clockout has no time cut-off, only the clock-in check.
  if (rule.anchor == Anchor::end && rule.sign < 0 && now >= c.end_at) return false;
  if (rule.wants_clocked_in) return clocked_in_on(sql, org_id, c);
  return !scheduling::has_clocked_in(sql, org_id, c.shift_id, c.staff_id);
}

std::string body_of(const AlertRule& rule, const std::string& start_text,
                    const std::string& end_text) {
  const std::string type = rule.type;
  if (type == "starting_soon") return "Your shift starts " + start_text + ".";
  if (type == "overdue") return "Your shift started " + start_text + ". Clock in when you arrive.";
  if (type == "missed_shift") {
    return "Your shift started " + start_text + " and you have not clocked in.";
  }
  if (type == "ending_soon") return "Your shift ends " + end_text + ".";
  // Reached by missed_clockout, and by any type not matched above.
  return "Your shift ended " + end_text + " and you are still clocked in. Clock out now.";
}

// Records the alert; false when it was sent already.
bool record_sent(soci::session& sql, const std::string& org_id, const AlertRule& rule,
                 const Candidate& c, EpochMs now) {
  long long at = now;
  const std::string type = rule.type;
  soci::statement st =
      (sql.prepare << "INSERT INTO shift_alerts_sent (shift_id, staff_id, alert_type, org_id, "
                      "sent_at) VALUES (:shift, :staff, :type, :org, :at) "
                      "ON CONFLICT (shift_id, staff_id, alert_type) DO NOTHING",
       soci::use(c.shift_id), soci::use(c.staff_id), soci::use(type), soci::use(org_id),
       soci::use(at));
  st.execute(true);
  // 1 means this call inserted the row; 0 means an earlier or concurrent pass already sent this
  // alert.
  return st.get_affected_rows() == 1;
}

int send_for_org(Database& db, const std::string& org_id, EpochMs since, EpochMs now) {
  const auto settings = db.with_session(
      [&](soci::session& sql) { return settings::read_alert_settings(sql, org_id); });
  int sent = 0;
  for (const auto& rule : kRules) {
    // A rule with no settings row for its type is skipped, just like a disabled one.
    const auto setting = std::find_if(settings.begin(), settings.end(), [&](const auto& s) {
      return s.alert_type == rule.type;
    });
    if (setting == settings.end() || !setting->enabled) continue;
    // The anchor whose moment (anchor + sign × offset) lies in (since, now].
    const EpochMs shift_by = -rule.sign * setting->offset_minutes * kMinuteMs;
    // Candidates are read outside any transaction, which is why each one is checked again below.
    const auto due = db.with_session([&](soci::session& sql) {
      return candidates(sql, org_id, rule, since + shift_by, now + shift_by);
    });
    for (const auto& c : due) {
      sent += db.in_transaction([&](soci::session& sql) {
        if (!still_holds(sql, org_id, rule, c, now)) return 0;
        // Recording before notifying means a pair that is already recorded gets no second
        // notification.
        if (!record_sent(sql, org_id, rule, c, now)) return 0;
        const auto zone = scheduling::shift_zone(sql, org_id, c.location_id);
        add_notification(sql, org_id, c.user_id, rule.title,
                         body_of(rule, "on " + scheduling::moment_text(zone, c.start_at),
                                 "on " + scheduling::moment_text(zone, c.end_at)),
                         now);
        return 1;
      });
    }
  }
  return sent;
}

}  // namespace

// Active organisation ids are collected in one session first; the sum of alerts across all of them
// is returned.
int send_shift_alerts(Database& db, EpochMs since, EpochMs now) {
  std::vector<std::string> orgs = db.with_session([&](soci::session& sql) {
    std::vector<std::string> ids;
    std::string id;
    soci::statement st =
        (sql.prepare << "SELECT id FROM organisations WHERE active = 1 ORDER BY id", soci::into(id));
    st.execute();
    while (st.fetch()) ids.push_back(id);
    return ids;
  });
  int sent = 0;
  for (const auto& org : orgs) sent += send_for_org(db, org, since, now);
  return sent;
}

}  // namespace tandor::attendance
