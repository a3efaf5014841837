#include "modules/scheduling/recommendation_loader.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <unordered_map>

#include "modules/scheduling/references.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "util/ascii_order.hpp"

namespace tandor::scheduling {

namespace {

constexpr long long kMinuteMs = 60'000;
// Shifts longer than this are held by the partial index of long shifts
// (migration 004 repeats the figure in its predicate).
constexpr long long kWeekMs = 604'800'000;

std::string date_text(date::local_days day) { return date::format("%F", day); }

struct Person {
  std::string id;
  std::string name;
  bool has_windows = false;                 // any availability at all
  std::vector<AvailabilityWindow> windows;  // those on the weekdays the shift touches
  std::vector<bool> holds;  // per required skill
  bool has_rate = false;
  bool off = false;  // approved time off on a day of the shift
  bool conflict = false;
  long long week_ms = 0;
};

struct Skill {
  std::string id;
  std::string name;
};

class People {
 public:
  void add(std::string id, std::string name, bool has_windows) {
    index_.emplace(id, list_.size());
    list_.push_back({std::move(id), std::move(name), has_windows, {}, {}, false, false, false, 0});
  }
  Person* find(const std::string& id) {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &list_[it->second];
  }
  std::vector<Person>& all() { return list_; }

 private:
  std::vector<Person> list_;
  std::unordered_map<std::string, size_t> index_;
};

// Active staff, each with whether they set any availability (probed through
// the availability key, without reading the windows).
void read_staff(soci::session& sql, const std::string& org, People& people) {
  std::string id, name;
  int has_windows = 0;
  soci::statement st =
      (sql.prepare << "SELECT st.id, st.full_name, CASE WHEN EXISTS (SELECT 1 FROM staff_availability a "
                      "WHERE a.staff_id = st.id) THEN 1 ELSE 0 END FROM staff st "
                      "WHERE st.org_id = :org AND st.active = 1",
       soci::into(id), soci::into(name), soci::into(has_windows), soci::use(org));
  st.execute();
  while (st.fetch()) people.add(id, name, has_windows != 0);
}

// The service type's required skills, in name order.
std::vector<Skill> read_required_skills(soci::session& sql, const std::string& org,
                                        const std::string& service_type_id) {
  std::vector<Skill> out;
  Skill s;
  soci::statement st =
      (sql.prepare << "SELECT sk.id, sk.name FROM service_type_skills sts "
                      "JOIN skills sk ON sk.id = sts.skill_id "
                      "WHERE sts.service_type_id = :type AND sk.org_id = :org",
       soci::into(s.id), soci::into(s.name), soci::use(service_type_id), soci::use(org));
  st.execute();
  while (st.fetch()) out.push_back(s);
  std::sort(out.begin(), out.end(), [](const Skill& a, const Skill& b) {
    if (const int c = compare_ascii_folded(a.name, b.name)) return c < 0;
    return a.name != b.name ? a.name < b.name : a.id < b.id;
  });
  return out;
}

void read_held_skills(soci::session& sql, const std::string& service_type_id,
                      const std::vector<Skill>& required, People& people) {
  for (auto& p : people.all()) p.holds.assign(required.size(), false);
  std::string staff_id, skill_id;
  soci::statement st = (sql.prepare << "SELECT ss.staff_id, ss.skill_id FROM staff_skills ss "
                                       "JOIN service_type_skills sts ON sts.skill_id = ss.skill_id "
                                       "WHERE sts.service_type_id = :type",
                        soci::into(staff_id), soci::into(skill_id), soci::use(service_type_id));
  st.execute();
  while (st.fetch()) {
    auto* p = people.find(staff_id);
    if (!p) continue;
    for (size_t k = 0; k < required.size(); ++k) {
      if (required[k].id == skill_id) p->holds[k] = true;
    }
  }
}

// Minutes of a stored "HH:MM:SS" time (seconds dropped).
int stored_minutes(const std::string& t) {
  const auto digit = [&](size_t i) { return t[i] - '0'; };
  if (t.size() >= 5 && t[2] == ':') return (digit(0) * 10 + digit(1)) * 60 + digit(3) * 10 + digit(4);
  return parse_time_of_day(t);
}

// The windows of one weekday (0 = Monday).
void read_availability(soci::session& sql, const std::string& org, int weekday, People& people) {
  std::string staff_id, start, end;
  soci::statement st =
      (sql.prepare << "SELECT a.staff_id, a.start_time, a.end_time "
                      "FROM staff st JOIN staff_availability a ON a.staff_id = st.id "
                      "WHERE st.org_id = :org AND st.active = 1 AND a.day_of_week = :day",
       soci::into(staff_id), soci::into(start), soci::into(end), soci::use(org), soci::use(weekday));
  st.execute();
  while (st.fetch()) {
    auto* p = people.find(staff_id);
    if (!p) continue;
    p->windows.push_back({weekday, stored_minutes(start), stored_minutes(end)});
  }
}

// Someone has a rate in force on `date` for a skill when one of their entries
// for it is dated on or before that day (the latest such entry is in force;
// entries never lapse), so existence is the whole question.
void read_pay_rates(soci::session& sql, const std::string& org, const std::string& service_type_id,
                    const std::string& date, People& people) {
  std::string staff_id;
  soci::statement st =
      (sql.prepare << "SELECT pr.staff_id FROM pay_rates pr "
                      "JOIN service_type_skills sts ON sts.skill_id = pr.skill_id "
                      "WHERE pr.org_id = :org AND sts.service_type_id = :type "
                      "AND pr.effective_date <= :day",
       soci::into(staff_id), soci::use(org), soci::use(service_type_id), soci::use(date));
  st.execute();
  while (st.fetch()) {
    if (auto* p = people.find(staff_id)) p->has_rate = true;
  }
}

void read_time_off(soci::session& sql, const std::string& org, const std::string& first,
                   const std::string& last, People& people) {
  std::string staff_id;
  soci::statement st =
      (sql.prepare << "SELECT staff_id FROM time_off_requests WHERE org_id = :org "
                      "AND status = 'approved' AND start_date <= :last AND end_date >= :first",
       soci::into(staff_id), soci::use(org), soci::use(last), soci::use(first));
  st.execute();
  while (st.fetch()) {
    if (auto* p = people.find(staff_id)) p->off = true;
  }
}

// Scheduled time of the other non-cancelled shifts each person is assigned to
// that start in [week_start, week_end). The week's shifts are read from the
// covering index shifts_org_span alone; the cost left is one
// assignment probe per shift.
void read_week_hours(soci::session& sql, const Shift& shift, long long week_start, long long week_end,
                     People& people) {
  std::string staff_id;
  long long total = 0;
  soci::statement st =
      (sql.prepare << "SELECT a.staff_id, CAST(SUM(s.end_at - s.start_at) AS BIGINT) FROM shifts s "
                      "JOIN shift_assignments a ON a.shift_id = s.id WHERE s.org_id = :org "
                      "AND s.start_at >= :week_start AND s.start_at < :week_end "
                      "AND s.status <> 'cancelled' AND s.id <> :id GROUP BY a.staff_id",
       soci::into(staff_id), soci::into(total), soci::use(shift.org_id), soci::use(week_start),
       soci::use(week_end), soci::use(shift.id));
  st.execute();
  while (st.fetch()) {
    if (auto* p = people.find(staff_id)) p->week_ms = total;
  }
}

// People assigned to another non-cancelled shift overlapping this one. Found
// in two halves so neither walks the organisation's history: shifts starting
// less than a week before this one through the start index, and the few
// longer ones through the partial index on long shifts, whose predicate is
// repeated word for word (both engines match a partial index by its terms).
// The first half is answered from the covering index shifts_org_span, so only
// the overlapping shifts are joined. Every placeholder has its own name:
// values are bound by position.
void read_conflicts(soci::session& sql, const Shift& shift, People& people) {
  const long long start = shift.start_at, end = shift.end_at, lower = shift.start_at - kWeekMs;
  std::string staff_id;
  soci::statement st =
      (sql.prepare << "SELECT a.staff_id FROM shifts x JOIN shift_assignments a ON a.shift_id = x.id "
                      "WHERE x.org_id = :org1 AND x.start_at > :lower1 AND x.start_at < :end1 "
                      "AND x.end_at > :start1 AND x.status <> 'cancelled' AND x.id <> :id1 "
                      "UNION SELECT a.staff_id FROM shifts y JOIN shift_assignments a ON a.shift_id = y.id "
                      "WHERE y.org_id = :org2 AND y.end_at - y.start_at > 604800000 "
                      "AND y.end_at > :start2 AND y.start_at <= :lower2 AND y.status <> 'cancelled' "
                      "AND y.id <> :id2",
       soci::into(staff_id), soci::use(shift.org_id), soci::use(lower), soci::use(end), soci::use(start),
       soci::use(shift.id), soci::use(shift.org_id), soci::use(start), soci::use(lower),
       soci::use(shift.id));
  st.execute();
  while (st.fetch()) {
    if (auto* p = people.find(staff_id)) p->conflict = true;
  }
}

}  // namespace

std::vector<Recommendation> load_recommendations(soci::session& sql, const Shift& shift) {
  const auto& org = shift.org_id;
  const auto zone = shift_zone(sql, org, shift.location_id);
  const auto org_tz = org_zone(sql, org);
  const auto work = settings::read_work_settings(sql, org);

  const auto local_start = instant_to_wall(zone, shift.start_at);
  const auto local_end = instant_to_wall(zone, shift.end_at);
  const auto monday = local_start.day - date::days(day_of_week(local_start.day));
  const long long week_start = wall_to_instant(zone, monday, 0);
  const long long week_end = wall_to_instant(zone, monday + date::days(7), 0);

  People people;
  read_staff(sql, org, people);

  std::vector<Skill> required;
  if (shift.service_type_id) {
    required = read_required_skills(sql, org, *shift.service_type_id);
    if (!required.empty()) {
      read_held_skills(sql, *shift.service_type_id, required, people);
      read_pay_rates(sql, org, *shift.service_type_id, date_text(local_start.day), people);
    }
  }
  // The weekdays the shift touches (a shift ending at midnight does not touch
  // the next day), at most all seven.
  {
    auto last = local_end.day;
    if (last > local_start.day && local_end.minute_of_day == 0) last -= date::days(1);
    bool wanted[7] = {};
    for (auto d = local_start.day; d <= last && d < local_start.day + date::days(7); d += date::days(1)) {
      wanted[day_of_week(d)] = true;
    }
    for (int w = 0; w < 7; ++w) {
      if (wanted[w]) read_availability(sql, org, w, people);
    }
  }
  read_time_off(sql, org, date_text(instant_to_wall(org_tz, shift.start_at).day),
                date_text(instant_to_wall(org_tz, shift.end_at - 1).day), people);
  read_week_hours(sql, shift, week_start, week_end, people);
  read_conflicts(sql, shift, people);

  const long long shift_minutes = (shift.end_at - shift.start_at) / kMinuteMs;
  std::vector<Recommendation> out;
  out.reserve(people.all().size());
  for (auto& p : people.all()) {
    if (p.off) continue;
    Recommendation r;
    r.staff_id = std::move(p.id);
    r.full_name = std::move(p.name);
    r.facts.availability = !p.has_windows                                  ? Availability::not_set
                           : covers_shift(p.windows, local_start, local_end) ? Availability::available
                                                                             : Availability::unavailable;
    r.facts.required_skill_count = static_cast<int>(required.size());
    for (size_t k = 0; k < required.size(); ++k) {
      if (p.holds[k]) {
        ++r.facts.matching_skill_count;
      } else {
        r.missing_skills.push_back(required[k].name);
      }
    }
    // The pay-rate rule only applies when the work requires skills.
    r.facts.has_pay_rate = required.empty() || p.has_rate;
    r.facts.has_conflict = p.conflict;
    r.facts.week_minutes = p.week_ms / kMinuteMs;
    r.score = score_candidate(r.facts, shift_minutes, work.weekly_hours_limit);
    out.push_back(std::move(r));
  }
  rank_recommendations(out);
  return out;
}

}  // namespace tandor::scheduling
