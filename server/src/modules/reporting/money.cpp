#include "modules/reporting/money.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "modules/reporting/local_days.hpp"

namespace tandor::reporting {

namespace {

std::int64_t whole_minutes(EpochMs start, EpochMs end) {
  const EpochMs ms = end - start;
  return ms <= 0 ? 0 : (ms + 30'000) / 60'000;
}

// One priced part of a shift: the whole shift, or one segment.
struct Piece {
  std::int64_t minutes = 0;
  int service_type = -1;
};

// Calls f(Piece) for each priced part of `s`, in time order.
template <typename F>
void for_each_piece(const MoneyShift& s, F&& f) {
  if (s.segments.empty()) {
    f(Piece{whole_minutes(s.start_at, s.end_at), s.service_type});
    return;
  }
  for (const auto& g : s.segments) f(Piece{whole_minutes(g.start_at, g.end_at), g.service_type});
}

// Per shift: its rate date (in its own zone) and its overtime week (the
// organisation's Monday, as a day number).
struct ShiftDates {
  char date[10];
  DayNumber week = 0;
};

std::vector<ShiftDates> dates_of(const MoneyInputs& in) {
  std::vector<LocalDays> zones;
  zones.reserve(in.zones.size());
  for (const auto& z : in.zones) zones.emplace_back(z);
  std::vector<ShiftDates> out(in.shifts.size());
  for (size_t i = 0; i < in.shifts.size(); ++i) {
    const auto& s = in.shifts[i];
    write_date(zones[static_cast<size_t>(s.zone)].day_of(s.start_at), out[i].date);
    const DayNumber org_day = zones[0].day_of(s.start_at);
    out[i].week = org_day - weekday_from_monday(org_day);
  }
  return out;
}

std::optional<rates::Cents> billing_rate(const MoneyInputs& in, int type, int client,
                                         std::string_view date) {
  if (type < 0) return std::nullopt;
  const auto& table = in.billing[static_cast<size_t>(type)];
  if (client >= 0) {
    const auto it = table.by_client.find(client);
    if (it != table.by_client.end()) {
      if (auto own = it->second.in_force(date)) return own;
    }
  }
  return table.fallback.in_force(date);
}

}  // namespace

rates::Cents to_cents(MicroCents amount) {
  const MicroCents half = kMicroPerCent / 2;
  return amount >= 0 ? (amount + half) / kMicroPerCent : -((-amount + half) / kMicroPerCent);
}

void price_shifts(const MoneyInputs& in, EpochMs from, MoneySink& sink) {
  const auto dates = dates_of(in);
  static const std::vector<std::string> kNoSkills;

  // Revenue: per shift and piece.
  for (size_t i = 0; i < in.shifts.size(); ++i) {
    const auto& s = in.shifts[i];
    if (s.start_at < from) continue;
    const std::string_view date(dates[i].date, 10);
    for_each_piece(s, [&](const Piece& p) {
      const auto rate = billing_rate(in, p.service_type, s.client, date);
      sink.revenue(i, p.service_type, rate ? *rate * p.minutes * 1000 : 0);
    });
  }

  // Cost: per person, their shifts in start order (in.shifts is sorted), so
  // each week's minutes past the limit are its last ones.
  const std::int64_t limit = std::llround(in.weekly_hours_limit * 60.0);
  const std::int64_t multiplier = std::llround(in.overtime_multiplier * 1000.0);
  std::vector<std::vector<size_t>> shifts_of(in.staff.size());
  for (size_t i = 0; i < in.shifts.size(); ++i) {
    for (const int person : in.shifts[i].staff) shifts_of[static_cast<size_t>(person)].push_back(i);
  }
  for (size_t person = 0; person < shifts_of.size(); ++person) {
    const auto& pay = in.pay[person];
    DayNumber week = 0;
    std::int64_t worked = 0;  // minutes of this person's week so far
    bool first = true;
    for (const size_t i : shifts_of[person]) {
      const auto& s = in.shifts[i];
      if (first || dates[i].week != week) {
        week = dates[i].week;
        worked = 0;
        first = false;
      }
      const std::string date(dates[i].date, 10);
      for_each_piece(s, [&](const Piece& p) {
        const std::int64_t regular = std::clamp<std::int64_t>(limit - worked, 0, p.minutes);
        const std::int64_t over = p.minutes - regular;
        worked += p.minutes;
        if (s.start_at < from) return;
        const auto& skills = p.service_type >= 0
                                 ? in.required_skills[static_cast<size_t>(p.service_type)]
                                 : kNoSkills;
        const auto rate = pay.for_service(skills, date);
        const MicroCents amount = rate ? *rate * (regular * 1000 + over * multiplier) : 0;
        sink.cost(i, static_cast<int>(person), p.service_type, amount);
      });
    }
  }
}

}  // namespace tandor::reporting
