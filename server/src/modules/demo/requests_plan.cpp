/*
 * Plans the demo's staff requests on top of a finished schedule, per unit of scale: shift swaps,
 * time off and claims on open shifts. The constructor indexes the schedule once, by person and by
 * openness, and a StaffCalendar tracks busy time so that requests avoid clashes. run walks the
 * units and passes each unit's shuffled active staff through swaps, then time off, then claims.
 * Each step removes the people it uses, so later steps see only the rest. The fixed seed gives the
 * same result for the same schedule, plan, scale and now.
 */
#include "modules/demo/requests_plan.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "modules/demo/catalogue.hpp"
#include "modules/demo/random.hpp"
#include "modules/demo/staff_calendar.hpp"
#include "modules/scheduling/recommendations.hpp"
#include "modules/settings/scheduling_settings.hpp"
#include "time/zoned.hpp"

namespace tandor::demo {

namespace {

constexpr std::uint64_t kRequestsSeed = 0x5EED0016;
constexpr EpochMs kMinute = 60'000;
constexpr EpochMs kHour = 60 * kMinute;
constexpr EpochMs kDay = 24 * kHour;

const std::array<const char*, 4> kSwapNotes = {
    "Family wedding that weekend.", "Doctor's appointment that morning.",
    "My childcare fell through for that day.", "I have a college exam that day."};
// Index n of this array sets the n-th swap's state; the note at the same index goes with it.
const std::array<const char*, 4> kSwapOutcomes = {"pending", "accepted_by_staff", "approved",
                                                  "rejected"};

// Formats a wall-clock day as yyyy-MM-dd with zero padding.
std::string date_text(date::local_days day) {
  const date::year_month_day ymd{day};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
}

class RequestsPlanner {
 public:
  // The planner holds references and pointers into schedule and plan, so both must outlive it.
  // schedule.shifts must not be resized while it runs.
  RequestsPlanner(const DemoSchedule& schedule, const DemoPlan& plan, int scale, EpochMs now)
      : schedule_(schedule), plan_(plan), scale_(scale), now_(now), rng_(kRequestsSeed),
        calendar_(schedule.shifts) {
    // today_ is the organisation-zone day of now and is the base for all time-off dates.
    today_ = instant_to_wall(kOrganisationZone, now).day;
    for (const auto& s : schedule.shifts) {
      if (s.status != "cancelled") {
        for (const auto& id : s.staff_ids) assigned_[id].push_back(&s);
      }
      // Only published shifts with exactly one assigned person can be swapped or covered by a day
      // off.
      if (s.status == "published" && s.staff_ids.size() == 1) held_alone_[s.staff_ids[0]].push_back(&s);
      if (s.open_for_pickup && s.status == "published" && s.start_at > now + 2 * kHour) {
        open_.push_back(&s);
      }
    }
    // Sorting by start means each unit's share, and each claim search, begins with the earliest
    // open shift.
    std::sort(open_.begin(), open_.end(),
              [](const PlannedShift* a, const PlannedShift* b) { return a->start_at < b->start_at; });
  }

  DemoRequests run() {
    DemoRequests out;
    for (int unit = 0; unit < scale_; ++unit) {
      auto people = unit_staff(unit);
      plan_swaps(people, out);
      plan_time_off(people, out);
      plan_claims(unit, people, out);
    }
    return out;
  }

 private:
  // Each unit owns a slice of kStaffPerUnit staff starting at unit × kStaffPerUnit, cut short at
  // the end of the list. Inactive people are left out, and the shuffle decides who is tried first.
  std::vector<const PlannedStaff*> unit_staff(int unit) {
    std::vector<const PlannedStaff*> out;
    const size_t from = static_cast<size_t>(unit) * kStaffPerUnit;
    for (size_t i = from; i < std::min(from + kStaffPerUnit, plan_.staff.size()); ++i) {
      if (plan_.staff[i].active) out.push_back(&plan_.staff[i]);
    }
    rng_.shuffle(out);
    return out;
  }

  // The person's published shifts starting after `after`, held alone: ones a
  // swap or a day off can concern without touching open or shared shifts.
  std::vector<const PlannedShift*> own_coming(const std::string& staff_id, EpochMs after) const {
    std::vector<const PlannedShift*> out;
    const auto it = held_alone_.find(staff_id);
    if (it == held_alone_.end()) return out;
    for (const auto* s : it->second) {
      if (s->start_at > after) out.push_back(s);
    }
    return out;
  }

  // The person's planned work in the Monday-to-Monday week of the shift's
  // start in its zone, the shift itself excluded.
  EpochMs week_work(const std::string& staff_id, const PlannedShift& shift) const {
    const std::string zone = zone_of(shift);
    const auto day = instant_to_wall(zone, shift.start_at).day;
    // Subtracting the weekday number steps back to the week's Monday. Midnight on that Monday and
    // on the next one are converted back to instants in the shift's zone.
    const auto monday = day - date::days(scheduling::day_of_week(day));
    const EpochMs from = wall_to_instant(zone, monday, 0);
    const EpochMs to = wall_to_instant(zone, monday + date::days(7), 0);
    EpochMs total = 0;
    const auto it = assigned_.find(staff_id);
    // A person with no assigned shifts has no planned work.
    if (it == assigned_.end()) return 0;
    for (const auto* s : it->second) {
      if (s->id != shift.id && s->start_at >= from && s->start_at < to) total += s->end_at - s->start_at;
    }
    return total;
  }

  std::string zone_of(const PlannedShift& shift) const {
    for (const auto& l : plan_.locations) {
      // A shift with no location, or an unknown one, falls back to the organisation's zone.
      if (shift.location_id && l.id == *shift.location_id) return l.timezone;
    }
    return kOrganisationZone;
  }

  static void drop(std::vector<const PlannedStaff*>& people, const PlannedStaff* who) {
    // Precondition: who is in people. Every caller passes someone taken from that list.
    people.erase(std::find(people.begin(), people.end(), who));
  }

  // Four swaps, one in each state; requester and colleague are used once.
  void plan_swaps(std::vector<const PlannedStaff*>& people, DemoRequests& out) {
    for (size_t n = 0; n < kSwapOutcomes.size(); ++n) {
      bool placed = false;
      // Requesters are tried in shuffled order. The first one with a solo shift more than a day
      // ahead and a free colleague is used; if nobody qualifies, that state is skipped for the
      // unit.
      for (size_t r = 0; r < people.size() && !placed; ++r) {
        const auto* requester = people[r];
        const auto shifts = own_coming(requester->id, now_ + kDay);
        if (shifts.empty()) continue;
        const auto* shift = shifts[rng_.below(shifts.size())];
        for (const auto* target : people) {
          if (target == requester ||
              calendar_.busy(target->id, shift->start_at - kHour, shift->end_at + kHour)) {
            continue;
          }
          PlannedSwap swap;
          swap.shift_id = shift->id;
          swap.requester_id = requester->id;
          swap.target_id = target->id;
          swap.outcome = kSwapOutcomes[n];
          swap.note = kSwapNotes[n % kSwapNotes.size()];
          swap.asked_at = now_ - rng_.between(6, 60) * kHour;
          // Each step adds 20 to 300 minutes and is clamped to now. For example, asking 6 hours
          // ago plus 300 minutes gives 1 hour ago, and a decision 300 minutes after that is
          // clamped to now.
          swap.answered_at = std::min(swap.asked_at + rng_.between(20, 300) * kMinute, now_);
          swap.decided_at = std::min(swap.answered_at + rng_.between(20, 300) * kMinute, now_);
          if (swap.outcome == std::string("approved")) {
            // Only an approved swap moves the shift, so only then is the target's calendar marked,
            // which keeps later claims off that time.
            calendar_.add(target->id, shift->start_at, shift->end_at);
          }
          out.swaps.push_back(std::move(swap));
          drop(people, target);
          drop(people, requester);
          placed = true;
          break;
        }
      }
    }
  }

  // Pending leave after next week, approved days off over shifts the person
  // still holds, and a declined request for next week.
  void plan_time_off(std::vector<const PlannedStaff*>& people, DemoRequests& out) {
    const auto asked = [&] { return now_ - rng_.between(20, 70) * kHour; };
    if (!people.empty()) {
      PlannedTimeOff t;
      t.staff_id = people.front()->id;
      t.kind = "vacation";
      t.start_date = date_text(today_ + date::days(15));
      t.end_date = date_text(today_ + date::days(19));
      t.reason = "Family holiday.";
      t.outcome = "pending";
      t.asked_at = asked();
      out.time_off.push_back(std::move(t));
      people.erase(people.begin());
    }
    for (const auto* who : people) {
      const auto shifts = own_coming(who->id, now_ + kDay);
      if (shifts.empty()) continue;
      // The day off is the organisation-zone day of the person's first held shift in plan order,
      // and the request runs to the next day.
      const auto day = instant_to_wall(kOrganisationZone, shifts.front()->start_at).day;
      PlannedTimeOff t;
      t.staff_id = who->id;
      t.kind = "personal";
      t.start_date = date_text(day);
      t.end_date = date_text(day + date::days(1));
      t.reason = "Moving house.";
      t.outcome = "approved";
      t.manager_note = "Approved. We will find cover for your shifts.";
      t.asked_at = asked();
      t.decided_at = std::min(t.asked_at + rng_.between(60, 600) * kMinute, now_);
      out.time_off.push_back(std::move(t));
      // Only the first person with a coming shift gets an approved day off; the break leaves the
      // loop right after the erase.
      drop(people, who);
      break;
    }
    if (!people.empty()) {
      PlannedTimeOff t;
      t.staff_id = people.front()->id;
      t.kind = "vacation";
      t.start_date = date_text(today_ + date::days(7));
      t.end_date = date_text(today_ + date::days(8));
      t.reason = "A friend's visit.";
      t.outcome = "declined";
      t.manager_note = "Too many people are away those days.";
      t.asked_at = asked();
      t.decided_at = std::min(t.asked_at + rng_.between(60, 600) * kMinute, now_);
      out.time_off.push_back(std::move(t));
      people.erase(people.begin());
    }
  }

  // The claim's flags as the office list shows them, judged by the
  // scheduling rules on the planned data: the person's availability against
  // the shift's wall-clock times in the organisation's zone, and their week
  // (Monday to Monday in the shift's zone) with the shift added against the
  // default weekly limit.
  struct Flags {
    bool outside_availability = false, overtime_risk = false;
  };
  Flags flags_of(const PlannedStaff& who, const PlannedShift& shift) const {
    std::vector<scheduling::AvailabilityWindow> windows;
    for (const auto& a : who.availability) {
      windows.push_back({a.day_of_week, parse_time_of_day(a.start_time), parse_time_of_day(a.end_time)});
    }
    Flags f;
    // Any result other than unavailable leaves the flag off.
    f.outside_availability =
        scheduling::availability_for(windows, instant_to_wall(kOrganisationZone, shift.start_at),
                                     instant_to_wall(kOrganisationZone, shift.end_at)) ==
        scheduling::Availability::unavailable;
    scheduling::CandidateFacts facts;
    facts.week_minutes = week_work(who.id, shift) / kMinute;
    // The shift's own minutes are passed separately from week_minutes, which excludes the shift.
    f.overtime_risk = scheduling::score_candidate(facts, (shift.end_at - shift.start_at) / kMinute,
                                                  settings::WorkSettings{}.weekly_hours_limit)
                          .would_exceed_weekly_limit;
    return f;
  }

  // Claims on the unit's share of the open shifts (every scale-th one): one
  // outside the claimant's availability, one that would take its claimant
  // past the weekly hours limit, one with neither flag, and one the owner
  // declined; each by someone free at the time, where the unit has such a
  // person.
  void plan_claims(int unit, const std::vector<const PlannedStaff*>& people, DemoRequests& out) {
    std::vector<const PlannedShift*> share;
    // For example, with scale 3, unit 1 takes open_[1], open_[4], open_[7] and so on, so no two
    // units share an open shift.
    for (size_t j = static_cast<size_t>(unit); j < open_.size(); j += static_cast<size_t>(scale_)) {
      share.push_back(open_[j]);
    }
    using Want = bool (*)(const Flags&);
    // There is one slot per kind of claim, tried in this order; the last slot accepts anyone and
    // marks its claim declined.
    const std::array<Want, 4> wants = {
        [](const Flags& f) { return f.outside_availability; },
        [](const Flags& f) { return f.overtime_risk; },
        [](const Flags& f) { return !f.outside_availability && !f.overtime_risk; },
        [](const Flags&) { return true; }};
    // Keys join the shift and staff ids, so a person can claim several shifts but never the same
    // pair twice.
    std::unordered_set<std::string> claimed;  // shift id + staff id
    for (size_t g = 0; g < wants.size(); ++g) {
      bool placed = false;
      for (const auto* shift : share) {
        // For each kind, the earliest shift in the share with a suitable free person wins; if no
        // pair fits, that kind is skipped. Claims are not added to calendar_, so one person may
        // end up with several claims.
        for (const auto* who : people) {
          if (claimed.count(shift->id + who->id) ||
              calendar_.busy(who->id, shift->start_at - kHour, shift->end_at + kHour) ||
              !wants[g](flags_of(*who, *shift))) {
            continue;
          }
          claimed.insert(shift->id + who->id);
          add_claim(*shift, *who, g == 3, out);
          placed = true;
          break;
        }
        if (placed) break;
      }
    }
  }

  void add_claim(const PlannedShift& shift, const PlannedStaff& who, bool declined, DemoRequests& out) {
    PlannedClaim c;
    c.shift_id = shift.id;
    c.staff_id = who.id;
    c.declined = declined;
    if (rng_.chance(50)) c.note = "Happy to pick this one up.";
    // Before the shift starts, and never after now.
    c.asked_at = std::min(now_ - rng_.between(2, 30) * kHour, shift.start_at - kHour);
    // The decision comes 30 to 240 minutes after asking, clamped to now.
    c.decided_at = std::min(c.asked_at + rng_.between(30, 240) * kMinute, now_);
    out.claims.push_back(std::move(c));
  }

  const DemoSchedule& schedule_;
  const DemoPlan& plan_;
  int scale_;
  EpochMs now_;
  Random rng_;
  StaffCalendar calendar_;
  date::local_days today_;
  std::vector<const PlannedShift*> open_;
  // Published shifts by the one person assigned, in plan order.
  std::unordered_map<std::string, std::vector<const PlannedShift*>> held_alone_;
  // Non-cancelled shifts by each person assigned.
  std::unordered_map<std::string, std::vector<const PlannedShift*>> assigned_;
};

}  // namespace

// A fresh planner is built per call, so repeated calls with equal inputs return equal requests.
DemoRequests plan_requests(const DemoSchedule& schedule, const DemoPlan& plan, int scale, EpochMs now) {
  return RequestsPlanner(schedule, plan, scale, now).run();
}

}  // namespace tandor::demo
