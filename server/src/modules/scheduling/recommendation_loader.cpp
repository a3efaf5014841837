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

std::string date_text(date::local_days day) { return date::format("%F", day); }

struct Person {
  std::string id;
  std::string name;
  std::vector<AvailabilityWindow> windows;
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
  void add(std::string id, std::string name) {
    index_.emplace(id, list_.size());
    list_.push_back({std::move(id), std::move(name), {}, {}, false, false, false, 0});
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

void read_staff(soci::session& sql, const std::string& org, People& people) {
  std::string id, name;
  soci::statement st = (sql.prepare << "SELECT id, full_name FROM staff WHERE org_id = :org AND active = 1",
                        soci::into(id), soci::into(name), soci::use(org));
  st.execute();
  while (st.fetch()) people.add(id, name);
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

void read_availability(soci::session& sql, const std::string& org, People& people) {
  std::string staff_id, start, end;
  int day = 0;
  soci::statement st =
      (sql.prepare << "SELECT a.staff_id, a.day_of_week, a.start_time, a.end_time "
                      "FROM staff_availability a JOIN staff st ON st.id = a.staff_id "
                      "WHERE st.org_id = :org AND st.active = 1",
       soci::into(staff_id), soci::into(day), soci::into(start), soci::into(end), soci::use(org));
  st.execute();
  while (st.fetch()) {
    auto* p = people.find(staff_id);
    if (!p) continue;
    p->windows.push_back({day, parse_time_of_day(start), parse_time_of_day(end)});
  }
}

// Someone has a rate in force on `date` for a skill when one of their entries
// for it is dated on or before that day (the latest such entry is in force;
// entries never lapse), so existence is the whole question.
void read_pay_rates(soci::session& sql, const std::string& org, const std::string& service_type_id,
                    const std::string& date, People& people) {
  std::string staff_id;
  soci::statement st =
      (sql.prepare << "SELECT DISTINCT pr.staff_id FROM pay_rates pr "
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
      (sql.prepare << "SELECT DISTINCT staff_id FROM time_off_requests WHERE org_id = :org "
                      "AND status = 'approved' AND start_date <= :last AND end_date >= :first",
       soci::into(staff_id), soci::use(org), soci::use(last), soci::use(first));
  st.execute();
  while (st.fetch()) {
    if (auto* p = people.find(staff_id)) p->off = true;
  }
}

// Other non-cancelled shifts the staff are assigned to, over the shift's week
// and the shift itself: an overlap is a conflict, a start inside the week
// counts towards the week's hours.
void read_other_shifts(soci::session& sql, const Shift& shift, long long week_start,
                       long long week_end, People& people) {
  const long long from = std::min(week_start, static_cast<long long>(shift.start_at));
  const long long to = std::max(week_end, static_cast<long long>(shift.end_at));
  std::string staff_id;
  long long start = 0, end = 0;
  soci::statement st =
      (sql.prepare << "SELECT a.staff_id, s.start_at, s.end_at FROM shift_assignments a "
                      "JOIN shifts s ON s.id = a.shift_id WHERE s.org_id = :org "
                      "AND s.id <> :id AND s.status <> 'cancelled' "
                      "AND s.start_at < :to AND s.end_at > :from",
       soci::into(staff_id), soci::into(start), soci::into(end), soci::use(shift.org_id),
       soci::use(shift.id), soci::use(to), soci::use(from));
  st.execute();
  while (st.fetch()) {
    auto* p = people.find(staff_id);
    if (!p) continue;
    if (start < shift.end_at && end > shift.start_at) p->conflict = true;
    if (start >= week_start && start < week_end) p->week_ms += end - start;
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
  read_availability(sql, org, people);
  read_time_off(sql, org, date_text(instant_to_wall(org_tz, shift.start_at).day),
                date_text(instant_to_wall(org_tz, shift.end_at - 1).day), people);
  read_other_shifts(sql, shift, week_start, week_end, people);

  const long long shift_minutes = (shift.end_at - shift.start_at) / kMinuteMs;
  std::vector<Recommendation> out;
  out.reserve(people.all().size());
  for (auto& p : people.all()) {
    if (p.off) continue;
    Recommendation r;
    r.staff_id = std::move(p.id);
    r.full_name = std::move(p.name);
    r.facts.availability = availability_for(p.windows, local_start, local_end);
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
