#include "modules/demo/schedule_plan.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "modules/demo/catalogue.hpp"
#include "modules/demo/random.hpp"
#include "time/zoned.hpp"
#include "util/ids.hpp"

namespace tandor::demo {

namespace {

constexpr std::uint64_t kScheduleSeed = 0x5EED0005;
constexpr EpochMs kMinute = 60'000;
constexpr EpochMs kSixHours = 6 * 60 * kMinute;

// Days of the week as a mask, bit 0 Monday … bit 6 Sunday.
constexpr unsigned kWeekdays = 0b0011111;
constexpr unsigned kEveryDay = 0b1111111;

// A recurring pattern of the demo, repeated once per unit of scale for other
// clients and carers. site indexes sites(); types name service_types().
struct SeriesTemplate {
  size_t site;
  const char* rrule;
  unsigned days;  // the days the rule matches, for expanding it here
  const char* start;
  const char* end;
  const char* type;
  const char* split_type;  // second half of a split, from split_at
  const char* split_at;
  bool publish;
  int first_week;  // 0: from last week's Monday; 2: from next week's
  const char* notes;
};

const std::array<SeriesTemplate, 5> kSeries = {{
    {0, "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", kWeekdays, "08:00:00", "09:00:00", "Medication Round",
     nullptr, nullptr, true, 0, "Morning medication round: sign the chart."},
    {1, "FREQ=DAILY", kEveryDay, "17:00:00", "18:30:00", "Meal Preparation", nullptr, nullptr,
     true, 0, "Evening meal and washing up."},
    {0, "FREQ=WEEKLY;BYDAY=SA,SU", 0b1100000, "22:00:00", "08:00:00", "Dementia Support", nullptr,
     nullptr, true, 0, "Waking night."},
    {0, "FREQ=WEEKLY;BYDAY=MO,WE,FR", 0b0010101, "09:00:00", "12:00:00", "Personal Care",
     "Domestic Cleaning", "10:30:00", true, 0, nullptr},
    {1, "FREQ=WEEKLY;BYDAY=TU,TH", 0b0001010, "14:00:00", "16:00:00", "Transport Escort", nullptr,
     nullptr, false, 2, "Clinic appointments."},
}};

int weekday_index(date::local_days day) {  // 0 Monday … 6 Sunday
  return static_cast<int>(date::weekday(day).iso_encoding()) - 1;
}

// [start, end) of a shift on `day` from minutes of the day in `zone`; an end at
// or before the start falls on the next day.
std::pair<EpochMs, EpochMs> place(const std::string& zone, date::local_days day, int start_min,
                                  int end_min) {
  const auto start = wall_to_instant(zone, day, start_min);
  const auto end_day = end_min > start_min ? day : day + date::days(1);
  auto end = wall_to_instant(zone, end_day, end_min);
  if (end <= start) end = start + (end_min - start_min + 24 * 60) % (24 * 60) * kMinute;
  return {start, end};
}

class Planner {
 public:
  Planner(const DemoPlan& plan, int scale, EpochMs now)
      : plan_(plan), scale_(scale), now_(now), rng_(kScheduleSeed) {
    const std::string zone = kOrganisationZone;
    const auto today = instant_to_wall(zone, now).day;
    const auto monday = today - date::days(weekday_index(today));
    first_day_ = monday - date::days(7);
    end_day_ = monday + date::days(14);
    this_week_ = wall_to_instant(zone, monday, 0);
    window_end_ = wall_to_instant(zone, end_day_, 0);
    for (size_t i = 0; i < plan.clients.size(); ++i) {
      if (plan.clients[i].active) active_clients_.push_back(i);
    }
    regular_.assign(plan.staff.size(), false);
  }

  DemoSchedule run() {
    DemoSchedule out;
    plan_series(out);
    plan_single_shifts(out);
    return out;
  }

 private:
  const PlannedServiceType* type_named(const char* name) const {
    for (size_t i = 0; i < plan_.service_types.size(); ++i) {
      if (service_types()[i].name == name) return &plan_.service_types[i];
    }
    return nullptr;
  }

  std::optional<std::string> client_at(size_t n) const {
    if (active_clients_.empty()) return std::nullopt;
    return plan_.clients[active_clients_[n % active_clients_.size()]].id;
  }

  // The service types whose required skills the person holds, else all.
  std::vector<const PlannedServiceType*> types_for(const PlannedStaff& s) const {
    std::vector<const PlannedServiceType*> out;
    for (const auto& t : plan_.service_types) {
      const bool fits = std::all_of(t.required_skill_ids.begin(), t.required_skill_ids.end(),
                                    [&](const std::string& k) {
                                      return std::find(s.skill_ids.begin(), s.skill_ids.end(),
                                                       k) != s.skill_ids.end();
                                    });
      if (fits) out.push_back(&t);
    }
    if (out.empty()) {
      for (const auto& t : plan_.service_types) out.push_back(&t);
    }
    return out;
  }

  // The carer of the n-th published series: the last active person of the
  // n-th block of ten (four blocks per forty staff, as many as published
  // series per unit of scale), who then works that series only.
  std::optional<std::string> take_regular(size_t n) {
    for (size_t i = std::min(plan_.staff.size(), 10 * n + 10); i-- > 10 * n;) {
      if (plan_.staff[i].active && !regular_[i]) {
        regular_[i] = true;
        return plan_.staff[i].id;
      }
    }
    return std::nullopt;
  }

  void add_clock_events(PlannedShift& s, bool finished, Random& rng) {
    for (const auto& staff_id : s.staff_ids) {
      const EpochMs in = s.start_at + rng.between(-8, 4) * kMinute;
      s.clock_events.push_back({new_uuid(), staff_id, "clock_in", std::min(in, now_)});
      if (!finished) continue;
      if (s.break_minutes) {
        const EpochMs at = s.start_at + (s.end_at - s.start_at) / 2 / (15 * kMinute) * (15 * kMinute);
        s.clock_events.push_back({new_uuid(), staff_id, "break_start", at});
        s.clock_events.push_back(
            {new_uuid(), staff_id, "break_end", at + (*s.break_minutes + rng.between(-3, 5)) * kMinute});
      }
      s.clock_events.push_back(
          {new_uuid(), staff_id, "clock_out", std::min(s.end_at + rng.between(-6, 12) * kMinute, now_)});
    }
  }

  // Status from where the shift lies against now. `varied`: a single shift,
  // which may also be a draft, open for pickup, unassigned or for two people.
  //
  // Draws from a generator of its own, seeded by one draw of the plan's: a
  // shift that ends a second earlier or later takes another branch here but
  // leaves the rest of the plan as it was.
  void settle(PlannedShift& s, bool varied, bool draft) {
    Random rng(rng_.next());
    if (rng.chance(3)) {
      s.status = "cancelled";
      s.cancellation_reason = rng.pick(cancellation_reasons());
      return;
    }
    if (s.end_at <= now_ && !s.staff_ids.empty()) {
      if (rng.chance(2)) {
        s.status = "missed";
        PlannedNoShow flag;
        flag.note = "No clock-in recorded.";
        flag.flagged_at = s.end_at;
        s.no_show = flag;
        return;
      }
      s.status = "completed";
      add_clock_events(s, true, rng);
      if (s.end_at <= this_week_) {
        s.payroll_approved = rng.chance(60);
        s.billing_approved = rng.chance(45);
      }
      return;
    }
    if (s.start_at <= now_ && !s.staff_ids.empty()) {
      s.status = "in_progress";
      add_clock_events(s, false, rng);
      return;
    }
    if (s.end_at <= now_) {  // nobody was on it
      s.status = "cancelled";
      s.cancellation_reason = rng.pick(cancellation_reasons());
      return;
    }
    s.status = draft ? "draft" : "published";
    if (!varied || draft) return;
    if (rng.chance(8)) {
      s.staff_ids.clear();
      s.open_for_pickup = true;
    } else if (rng.chance(2)) {
      s.staff_ids.clear();
    } else if (rng.chance(3) && !s.staff_ids.empty()) {
      s.min_staff = 2;
      const auto& other = plan_.staff[rng.below(plan_.staff.size())];
      if (other.active && other.id != s.staff_ids[0]) s.staff_ids.push_back(other.id);
    }
  }

  void plan_series(DemoSchedule& out) {
    const auto& locations = plan_.locations;
    size_t n = 0;        // series so far
    size_t carers = 0;   // published series so far, each with its own carer
    for (int k = 0; k < scale_; ++k) {
      for (const auto& t : kSeries) {
        const auto* type = type_named(t.type);
        PlannedSeries series;
        series.id = new_uuid();
        series.client_id = client_at(n * 3 + 1);
        if (type) series.service_type_id = type->id;
        if (t.site < locations.size()) series.location_id = locations[t.site].id;
        if (t.notes) series.notes = t.notes;
        series.publish = t.publish;
        series.rrule = t.rrule;
        series.start_time = t.start;
        series.end_time = t.end;
        series.generated_until = window_end_;
        const auto* split = t.split_type ? type_named(t.split_type) : nullptr;
        if (type && split) {
          series.segments = {{type->id, t.start, t.split_at}, {split->id, t.split_at, t.end}};
        }
        const int start_min = parse_time_of_day(t.start);
        const int end_min = parse_time_of_day(t.end);
        if ((end_min - start_min + 24 * 60) % (24 * 60) * kMinute >= kSixHours) series.break_minutes = 30;
        const std::string zone =
            t.site < locations.size() ? locations[t.site].timezone : std::string(kOrganisationZone);
        const std::optional<std::string> carer =
            t.publish ? take_regular(carers++) : std::optional<std::string>();

        auto day = first_day_ + date::days(7 * t.first_week);
        while (!(t.days >> weekday_index(day) & 1)) day += date::days(1);
        const date::year_month_day ymd{day};
        series.anchor_date = fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()),
                                         static_cast<unsigned>(ymd.month()),
                                         static_cast<unsigned>(ymd.day()));
        // Every occurrence starting before generated_until: the service's
        // top-up carries on from there.
        for (; day <= end_day_; day += date::days(1)) {
          if (!(t.days >> weekday_index(day) & 1)) continue;
          const auto [start, end] = place(zone, day, start_min, end_min);
          if (start >= series.generated_until) break;
          PlannedShift s;
          s.id = new_uuid();
          s.series_id = series.id;
          s.occurrence_start = start;
          s.start_at = start;
          s.end_at = end;
          s.client_id = series.client_id;
          s.service_type_id = series.service_type_id;
          s.location_id = series.location_id;
          s.notes = series.notes;
          s.break_minutes = series.break_minutes;
          for (const auto& g : series.segments) {
            const auto [g_start, g_end] =
                place(zone, day, parse_time_of_day(g.start_time), parse_time_of_day(g.end_time));
            s.segments.push_back({new_uuid(), g.service_type_id, g_start, g_end});
          }
          if (carer) s.staff_ids.push_back(*carer);
          settle(s, false, !t.publish);
          out.shifts.push_back(std::move(s));
        }
        out.series.push_back(std::move(series));
        ++n;
      }
    }
  }

  // Each working person on about four in five of the days they are available,
  // at those hours; one in nine works nights instead (22:00 to 07:00), one in
  // seven is based at the second site, in its zone.
  void plan_single_shifts(DemoSchedule& out) {
    const auto& locations = plan_.locations;
    for (size_t i = 0; i < plan_.staff.size(); ++i) {
      const auto& person = plan_.staff[i];
      if (!person.active || regular_[i]) continue;
      const size_t site = (i % 7 == 3 && locations.size() > 1) ? 1 : 0;
      const bool nights = i % 9 == 5;
      const std::string zone =
          site < locations.size() ? locations[site].timezone : std::string(kOrganisationZone);
      const auto types = types_for(person);
      for (auto day = first_day_; day < end_day_; day += date::days(1)) {
        int start_min = 0, end_min = 0;
        if (nights) {
          if (!rng_.chance(40)) continue;
          start_min = 22 * 60;
          end_min = 7 * 60;
        } else {
          const auto dow = weekday_index(day);
          const auto w = std::find_if(person.availability.begin(), person.availability.end(),
                                      [&](const PlannedAvailability& a) { return a.day_of_week == dow; });
          if (w == person.availability.end() || !rng_.chance(80)) continue;
          start_min = parse_time_of_day(w->start_time);
          end_min = parse_time_of_day(w->end_time);
        }
        const auto [start, end] = place(zone, day, start_min, end_min);
        PlannedShift s;
        s.id = new_uuid();
        s.start_at = start;
        s.end_at = end;
        if (site < locations.size()) s.location_id = locations[site].id;
        if (rng_.chance(85)) s.client_id = client_at(rng_.below(1000));
        const auto* type = types[rng_.below(types.size())];
        s.service_type_id = type->id;
        if (rng_.chance(15)) s.notes = rng_.pick(shift_notes());
        if (end - start >= kSixHours) s.break_minutes = 30;
        if (end - start >= 4 * 60 * kMinute && rng_.chance(7)) {
          const auto& second = plan_.service_types[rng_.below(plan_.service_types.size())];
          if (second.id != type->id) {
            const EpochMs mid = start + (end - start) / 2 / (30 * kMinute) * (30 * kMinute);
            s.segments = {{new_uuid(), type->id, start, mid}, {new_uuid(), second.id, mid, end}};
          }
        }
        s.staff_ids.push_back(person.id);
        settle(s, true, day >= first_day_ + date::days(14) && rng_.chance(6));
        out.shifts.push_back(std::move(s));
      }
    }
  }

  const DemoPlan& plan_;
  int scale_;
  EpochMs now_;
  Random rng_;
  date::local_days first_day_, end_day_;  // [last week's Monday, the Monday after next)
  EpochMs this_week_ = 0, window_end_ = 0;
  std::vector<size_t> active_clients_;
  std::vector<bool> regular_;
};

}  // namespace

DemoSchedule plan_schedule(const DemoPlan& plan, int scale, EpochMs now) {
  return Planner(plan, scale, now).run();
}

}  // namespace tandor::demo
