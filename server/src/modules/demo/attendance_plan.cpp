#include "modules/demo/attendance_plan.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "modules/demo/random.hpp"
#include "modules/demo/staff_calendar.hpp"
#include "util/ids.hpp"

namespace tandor::demo {

namespace {

constexpr std::uint64_t kAttendanceSeed = 0x5EED0015;
constexpr EpochMs kMinute = 60'000;
constexpr EpochMs kHour = 60 * kMinute;
constexpr EpochMs kDay = 24 * kHour;
// The missed-shift scan flags a shift this long after its end (the policy's
// default grace period) plus the wait for its next pass.
constexpr EpochMs kFlagDelay = 15 * kMinute;

// A missed shift of the last week as the office sees it today.
struct MissedStory {
  const char* resolution;
  const char* reason_code;  // none: the person has not explained it
  const char* reason;
  const char* resolution_note;
  bool completed;  // reviewed as worked: the shift counts as done
};

const std::array<MissedStory, 6> kMissedStories = {{
    {"pending", nullptr, nullptr, nullptr, false},
    {"pending", "transport", "The bus broke down on the way and my phone was out of charge.",
     nullptr, false},
    {"pending", "sick", "I woke up with a fever and called the office before the shift.", nullptr,
     false},
    {"excused", "emergency", "My son was taken to hospital that morning.",
     "Emergency confirmed by phone.", false},
    {"unexcused", nullptr, nullptr, "No call, and no answer to ours on the day.", false},
    {"worked", "forgot_to_clock_in", "I was there the whole visit but forgot to clock in on the app.",
     "The client confirmed the visit.", true},
}};

EpochMs floor_to(EpochMs at, EpochMs step) { return at / step * step; }

// Two in three people clock from the phone app; the rest are clocked in and
// out by the office.
bool uses_phone(size_t staff_index) { return staff_index % 3 != 1; }

std::string device_of(size_t staff_index) {
  Random rng(kAttendanceSeed + staff_index);
  return fmt::format("phone-{:08x}", static_cast<std::uint32_t>(rng.next()));
}

class AttendancePlanner {
 public:
  AttendancePlanner(DemoSchedule& schedule, const DemoPlan& plan, int scale, EpochMs now)
      : schedule_(schedule), plan_(plan), scale_(scale), now_(now), rng_(kAttendanceSeed),
        calendar_(schedule.shifts) {
    for (size_t i = 0; i < plan.staff.size(); ++i) index_of_[plan.staff[i].id] = i;
    for (const auto& c : plan.clients) {
      if (c.active) clients_.push_back(c.id);
    }
  }

  void run() {
    for (int unit = 0; unit < scale_; ++unit) {
      auto people = unit_staff(unit);
      plan_missed(people);
      plan_at_work(people);
      plan_running_late(people);
    }
    mark_phone_events();
  }

 private:
  // The unit's active staff in a fixed shuffled order.
  std::vector<size_t> unit_staff(int unit) {
    std::vector<size_t> out;
    const size_t from = static_cast<size_t>(unit) * kStaffPerUnit;
    for (size_t i = from; i < std::min(from + kStaffPerUnit, plan_.staff.size()); ++i) {
      if (plan_.staff[i].active) out.push_back(i);
    }
    rng_.shuffle(out);
    return out;
  }

  // Takes the first person of `people` free over [from, to) (and unused so
  // far) and removes them from the list.
  std::optional<size_t> take_free(std::vector<size_t>& people, EpochMs from, EpochMs to) {
    for (auto it = people.begin(); it != people.end(); ++it) {
      if (calendar_.busy(plan_.staff[*it].id, from, to)) continue;
      const size_t i = *it;
      people.erase(it);
      return i;
    }
    return std::nullopt;
  }

  size_t site_of(size_t staff_index) const {
    return staff_index % 7 == 3 && plan_.locations.size() > 1 ? 1 : 0;
  }

  // A service type the person is qualified for, else any.
  std::string type_for(const PlannedStaff& person) {
    std::vector<const PlannedServiceType*> fits;
    for (const auto& t : plan_.service_types) {
      const bool ok = std::all_of(t.required_skill_ids.begin(), t.required_skill_ids.end(),
                                  [&](const std::string& k) {
                                    return std::find(person.skill_ids.begin(), person.skill_ids.end(),
                                                     k) != person.skill_ids.end();
                                  });
      if (ok) fits.push_back(&t);
    }
    if (fits.empty()) return plan_.service_types[rng_.below(plan_.service_types.size())].id;
    return fits[rng_.below(fits.size())]->id;
  }

  PlannedShift new_shift(size_t staff_index, EpochMs start, EpochMs end) {
    PlannedShift s;
    s.id = new_uuid();
    s.start_at = start;
    s.end_at = end;
    const size_t site = site_of(staff_index);
    if (site < plan_.locations.size()) s.location_id = plan_.locations[site].id;
    if (!clients_.empty()) s.client_id = clients_[rng_.below(clients_.size())];
    if (!plan_.service_types.empty()) s.service_type_id = type_for(plan_.staff[staff_index]);
    if (end - start >= 6 * kHour) s.break_minutes = 30;
    s.staff_ids.push_back(plan_.staff[staff_index].id);
    return s;
  }

  void add(PlannedShift s) {
    calendar_.add(s);
    schedule_.shifts.push_back(std::move(s));
  }

  // Four people clocked in on shifts under way: two from the phone (the
  // second on a break), two clocked in by the office.
  void plan_at_work(std::vector<size_t>& people) {
    const std::array<bool, 4> phone = {true, true, false, false};
    for (size_t n = 0; n < phone.size(); ++n) {
      const EpochMs start = floor_to(now_ - rng_.between(45, 200) * kMinute, 15 * kMinute);
      std::vector<size_t> kind;
      for (size_t i : people) {
        if (uses_phone(i) == phone[n]) kind.push_back(i);
      }
      // The longest of the usual lengths that someone is free for.
      std::optional<size_t> who;
      EpochMs end = 0;
      for (const int hours : {8, 6, 4}) {
        end = start + hours * kHour;
        if ((who = take_free(kind, start - kHour, end + 30 * kMinute))) break;
      }
      if (!who) continue;
      people.erase(std::find(people.begin(), people.end(), *who));
      auto s = new_shift(*who, start, end);
      s.status = "in_progress";
      const auto& staff_id = s.staff_ids.front();
      const EpochMs in = std::min(start + rng_.between(-6, 3) * kMinute, now_);
      s.clock_events.push_back({new_uuid(), staff_id, "clock_in", in});
      if (n == 1) {
        const EpochMs pause = std::max(in + kMinute, now_ - rng_.between(5, 20) * kMinute);
        if (pause < now_) s.clock_events.push_back({new_uuid(), staff_id, "break_start", pause});
      }
      add(std::move(s));
    }
  }

  // A published shift that started 25 to 30 minutes ago with no clock-in:
  // past the late threshold and not yet missed.
  void plan_running_late(std::vector<size_t>& people) {
    const EpochMs start = floor_to(now_ - 25 * kMinute, 5 * kMinute);
    const EpochMs end = start + 4 * kHour;
    const auto who = take_free(people, start - kHour, end + kHour);
    if (!who) return;
    auto s = new_shift(*who, start, end);
    s.status = "published";
    add(std::move(s));
  }

  // Six worked shifts of the last seven days (ended at least three hours
  // ago, one person on each, six different people) become missed ones.
  void plan_missed(const std::vector<size_t>& people) {
    std::unordered_set<std::string> unit;
    for (size_t i : people) unit.insert(plan_.staff[i].id);
    std::vector<PlannedShift*> candidates;
    for (auto& s : schedule_.shifts) {
      if (s.status != "completed" || s.staff_ids.size() != 1 || !unit.count(s.staff_ids[0])) continue;
      if (s.end_at < now_ - 7 * kDay || s.end_at > now_ - 3 * kHour) continue;
      candidates.push_back(&s);
    }
    rng_.shuffle(candidates);
    std::unordered_set<std::string> flagged;
    size_t story = 0;
    for (auto* s : candidates) {
      if (story == kMissedStories.size()) break;
      if (!flagged.insert(s->staff_ids[0]).second) continue;
      tell(*s, kMissedStories[story++]);
    }
  }

  void tell(PlannedShift& s, const MissedStory& story) {
    const auto later = [&](EpochMs at, EpochMs by) { return std::min(at + by, now_); };
    s.clock_events.clear();
    s.payroll_approved = false;
    s.billing_approved = false;
    s.status = story.completed ? "completed" : "missed";
    PlannedNoShow flag;
    flag.flagged_at = later(s.end_at, kFlagDelay + rng_.between(0, 4) * kMinute);
    EpochMs last = flag.flagged_at;
    if (story.reason_code) {
      flag.staff_responded_at = later(last, rng_.between(40, 300) * kMinute);
      flag.staff_reason_code = story.reason_code;
      flag.staff_reason = story.reason;
      last = *flag.staff_responded_at;
    }
    flag.resolution = story.resolution;
    if (flag.resolution != "pending") {
      flag.resolved_at = later(last, rng_.between(30, 180) * kMinute);
      flag.resolution_note = story.resolution_note;
    }
    s.no_show = flag;
  }

  // Every event of a phone user carries their phone's id, and at a site with
  // a geofence centre a position within about 40 metres of it.
  void mark_phone_events() {
    std::unordered_map<std::string, const PlannedLocation*> places;
    for (const auto& l : plan_.locations) places[l.id] = &l;
    for (auto& s : schedule_.shifts) {
      const PlannedLocation* place = nullptr;
      if (s.location_id) {
        const auto it = places.find(*s.location_id);
        if (it != places.end() && it->second->latitude && it->second->longitude) place = it->second;
      }
      for (auto& e : s.clock_events) {
        const auto it = index_of_.find(e.staff_id);
        if (it == index_of_.end() || !uses_phone(it->second)) continue;
        e.device_id = device_of(it->second);
        if (!place) continue;
        e.latitude = *place->latitude + rng_.between(-30, 30) * 0.00001;
        e.longitude = *place->longitude + rng_.between(-30, 30) * 0.00001;
      }
    }
  }

  DemoSchedule& schedule_;
  const DemoPlan& plan_;
  int scale_;
  EpochMs now_;
  Random rng_;
  StaffCalendar calendar_;
  std::unordered_map<std::string, size_t> index_of_;
  std::vector<std::string> clients_;
};

}  // namespace

void plan_attendance(DemoSchedule& schedule, const DemoPlan& plan, int scale, EpochMs now) {
  AttendancePlanner(schedule, plan, scale, now).run();
}

}  // namespace tandor::demo
