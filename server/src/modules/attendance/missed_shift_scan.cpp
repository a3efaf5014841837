/*
 * Finds shifts whose end plus the organisation's grace period has passed and judges each one once.
 * A judgement records a check row, flags assigned people with no clock activity, audits and
 * notifies for each new flag, and then updates the shift's status. flag_missed_shifts reads
 * batches of up to kBatch due shifts outside any transaction and judges each in its own
 * transaction. The check row removes a shift from later batches, so successive batches advance.
 * The per-organisation early clock-in window is cached for the whole pass.
 */
#include "modules/attendance/missed_shift_scan.hpp"

#include <soci/soci.h>
#include <spdlog/spdlog.h>

#include <unordered_map>
#include <vector>

#include "db/loggable_error.hpp"
#include "modules/attendance/manager_notices.hpp"
#include "modules/attendance/missed_shift_store.hpp"
#include "modules/attendance/missed_shifts.hpp"
#include "modules/attendance/shift_progress.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/model.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "modules/settings/mobile_settings.hpp"
#include "util/ids.hpp"

namespace tandor::attendance {

namespace {

// A batch this size or larger means more may be due, so the outer loop reads again.
constexpr int kBatch = 500;

struct DueShift {
  std::string id;
  std::string org_id;
  bool auto_flag = true;
};

// Without a policy row, auto-flagging is on and the grace is 15 minutes. Example: a shift ending
// 17:00 becomes due at 17:15. Shifts that ended kMissedLookBackMs or more ago are never picked up.
// d is reused as the fetch buffer, and each row is copied into out.
std::vector<DueShift> due_shifts(soci::session& sql, EpochMs now) {
  std::vector<DueShift> out;
  DueShift d;
  int auto_flag = 1;
  long long floor = now - kMissedLookBackMs, at = now, at2 = now;
  // The status list repeats the partial index's predicate word for word.
  soci::statement st =
      (sql.prepare << "SELECT s.id, s.org_id, COALESCE(p.no_show_auto_flag, 1) FROM shifts s "
                      "LEFT JOIN shift_policies p ON p.org_id = s.org_id "
                      "WHERE status IN ('published', 'in_progress', 'missed') "
                      "AND s.end_at > :floor AND s.end_at <= :now "
                      "AND s.end_at + COALESCE(p.no_show_grace_after_end_minutes, 15) * 60000 <= :now2 "
                      "AND NOT EXISTS (SELECT 1 FROM missed_shift_checks k WHERE k.shift_id = s.id) "
                      "ORDER BY s.end_at, s.id LIMIT " +
                          std::to_string(kBatch),
       soci::into(d.id), soci::into(d.org_id), soci::into(auto_flag), soci::use(floor),
       soci::use(at), soci::use(at2));
  st.execute();
  while (st.fetch()) {
    d.auto_flag = auto_flag != 0;
    out.push_back(d);
  }
  return out;
}

// Records the judgement; false when another pass has judged the shift.
bool record_check(soci::session& sql, const DueShift& d, EpochMs now) {
  // ON CONFLICT DO NOTHING affects zero rows when the shift already has a check, so only the first
  // pass to insert one goes on to judge.
  long long at = now;
  soci::statement st = (sql.prepare << "INSERT INTO missed_shift_checks (shift_id, org_id, "
                                       "checked_at) VALUES (:shift, :org, :at) "
                                       "ON CONFLICT (shift_id) DO NOTHING",
                        soci::use(d.id), soci::use(d.org_id), soci::use(at));
  st.execute(true);
  return st.get_affected_rows() == 1;
}

struct Absent {
  std::string staff_id;
  std::string name;
};

// Assigned people with no clock activity on the shift: no event on it, and
// no event tied to no shift from the organisation's early clock-in window
// (`early_ms` before the start) to its end.
std::vector<Absent> absent_people(soci::session& sql, const scheduling::Shift& s,
                                  EpochMs early_ms) {
  // Example: a shift at 09:00–17:00 with a 15-minute window counts an unattached event from 08:45
  // up to but not including 17:00. An event tied to a different shift does not count.
  std::vector<Absent> out;
  Absent a;
  long long from = s.start_at - early_ms, to = s.end_at;
  soci::statement st =
      (sql.prepare << "SELECT a.staff_id, st.full_name FROM shift_assignments a "
                      "JOIN staff st ON st.id = a.staff_id "
                      "WHERE a.org_id = :org AND a.shift_id = :shift AND NOT EXISTS ("
                      "SELECT 1 FROM clock_events e WHERE e.staff_id = a.staff_id AND "
                      "(e.shift_id = a.shift_id OR (e.shift_id IS NULL AND e.occurred_at >= :from "
                      "AND e.occurred_at < :to))) ORDER BY st.full_name, a.staff_id",
       soci::into(a.staff_id), soci::into(a.name), soci::use(s.org_id), soci::use(s.id),
       soci::use(from), soci::use(to));
  st.execute();
  while (st.fetch()) out.push_back(a);
  return out;
}

// Each organisation's early clock-in window, read once per pass.
using EarlyWindows = std::unordered_map<std::string, EpochMs>;

// The first lookup per organisation reads its settings; later ones in the pass reuse that value,
// so a change made mid-pass is not seen.
EpochMs early_window(soci::session& sql, EarlyWindows& known, const std::string& org_id) {
  const auto it = known.find(org_id);
  if (it != known.end()) return it->second;
  const auto ms = settings::read_mobile_settings(sql, org_id).early_clock_in_ms();
  known.emplace(org_id, ms);
  return ms;
}

// Returns the number of new flags. The check is recorded before auto_flag and status are tested,
// so a shift with auto-flagging off or in another status is still marked judged and never
// re-examined.
int judge(soci::session& sql, const DueShift& d, EarlyWindows& windows, EpochMs now) {
  // The shift's row lock (PostgreSQL) orders the judgement with clock calls.
  std::string locked;
  sql << std::string("SELECT id FROM shifts WHERE id = :id") +
             (sql.get_backend_name() == "postgresql" ? " FOR UPDATE" : ""),
      soci::into(locked), soci::use(d.id);
  // When record_check fails because another pass has judged the shift, this call writes nothing.
  if (!record_check(sql, d, now) || !d.auto_flag) return 0;
  const auto shift = scheduling::find_shift(sql, d.org_id, d.id);
  if (!shift || (shift->status != scheduling::kPublished &&
                 shift->status != scheduling::kInProgress && shift->status != scheduling::kMissed)) {
    return 0;
  }
  const auto actor = AuditActor::system();
  const auto place = shift_moment_and_place(sql, *shift);
  int flagged = 0;
  for (const auto& person : absent_people(sql, *shift, early_window(sql, windows, d.org_id))) {
    FlagRow f;
    f.id = new_uuid();
    f.shift_id = shift->id;
    f.staff_id = person.staff_id;
    f.org_id = shift->org_id;
    f.created_at = now;
    // An existing flag for this person and shift means no audit entry and no second notice.
    if (!insert_flag_if_new(sql, f)) continue;
    ++flagged;
    record_audit(sql,
                 {f.org_id, actor, "created", "shift_no_shows", f.id, std::nullopt,
                  flag_audit_json(f)},
                 now);
    notify_managers(sql, f.org_id, "Missed shift",
                    person.name + " did not clock in for the shift on " + place +
                        ". It is waiting for review under Attendance.",
                    now);
  }
  // With no new flags, the shift's status is left untouched.
  if (flagged == 0) return 0;
  if (scheduling::any_assigned_clocked_in(sql, shift->org_id, shift->id)) {
    // Others worked it: the flagged people are no longer expected to clock out.
    refresh_shift_status(sql, shift->org_id, shift->id, actor, now);
  } else {
    // Nobody assigned clocked in, so the shift is settled as a flagged one rather than refreshed
    // from clock activity.
    settle_flagged_shift(sql, shift->org_id, shift->id, actor, now);
  }
  return flagged;
}

}  // namespace

// keep_going is asked before each batch. One failed judgement ends the pass: its shift has no
// check row and would come back in the next batch, so the loop stops rather than retrying it at
// once.
int flag_missed_shifts(Database& db, EpochMs now, const std::function<bool()>& keep_going) {
  int flagged = 0;
  EarlyWindows windows;
  while (keep_going()) {
    const auto due = db.with_session([&](soci::session& sql) { return due_shifts(sql, now); });
    bool failed = false;
    for (const auto& d : due) {
      try {
        flagged += db.in_transaction([&](soci::session& sql) { return judge(sql, d, windows, now); });
      } catch (const std::exception& e) {
        // The shift stays unjudged for the next pass; the others go on.
        spdlog::error("attendance scan: judging shift {} failed: {}", d.id, loggable_error(e));
        failed = true;
      }
    }
    // A short batch means nothing more was due at `now`.
    if (failed || due.size() < static_cast<size_t>(kBatch)) break;
  }
  return flagged;
}

}  // namespace tandor::attendance
