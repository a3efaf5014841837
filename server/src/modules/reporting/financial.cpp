/*
 * Builds the financial summary and time-series reports from priced shifts. Both reports pass a
 * MoneySink to price_shifts and read the sums it collects afterwards. Each sink drops shifts
 * starting after range.to and sums the rest in micro-cents; only the final figures are rounded to
 * cents and dollars. SummarySink keeps totals per service type, client and staff member, which
 * ranked then sorts. SeriesSink keeps totals per day, week or month bucket in the organisation's
 * zone.
 */
#include "modules/reporting/financial.hpp"

#include <algorithm>

#include "modules/catalog/name_order.hpp"
#include "modules/reporting/local_days.hpp"
#include "modules/reporting/money.hpp"
#include "rates/money.hpp"

namespace tandor::reporting {

namespace {

using nlohmann::json;

struct Totals {
  MicroCents revenue = 0;
  MicroCents cost = 0;
  // seen marks a slot that received any amount, even zero, so rows whose amounts are all zero
  // still appear.
  bool seen = false;
};

// Sums per service type (index + 1; 0 holds "no service type"), client and
// staff member, only for shifts starting in the range.
class SummarySink final : public MoneySink {
 public:
  SummarySink(const MoneyInputs& in, EpochMs to) : in_(in), to_(to) {
    services.resize(in.service_types.size() + 1);
    clients.resize(in.clients.size());
    staff.resize(in.staff.size());
  }

  void revenue(size_t shift, int type, MicroCents amount) override {
    const auto& s = in_.shifts[shift];
    if (s.start_at > to_) return;
    total.revenue += amount;
    // Type -1 lands in slot 0, the row for shifts with no service type.
    add(services[static_cast<size_t>(type + 1)], amount, 0);
    // A negative client index means the shift has no client, so only the service row and the total
    // get the amount.
    if (s.client >= 0) add(clients[static_cast<size_t>(s.client)], amount, 0);
  }
  void cost(size_t shift, int person, int type, MicroCents amount) override {
    if (in_.shifts[shift].start_at > to_) return;
    total.cost += amount;
    add(services[static_cast<size_t>(type + 1)], 0, amount);
    add(staff[static_cast<size_t>(person)], 0, amount);
  }

  Totals total;
  std::vector<Totals> services, clients, staff;

 private:
  static void add(Totals& t, MicroCents revenue, MicroCents cost) {
    t.revenue += revenue;
    t.cost += cost;
    t.seen = true;
  }
  const MoneyInputs& in_;
  EpochMs to_;
};

struct RankedRow {
  json row;
  rates::Cents first = 0, second = 0;
  std::string name, id;
};

json ranked(std::vector<RankedRow> rows) {
  std::sort(rows.begin(), rows.end(), [](const RankedRow& a, const RankedRow& b) {
    // Orders largest first by the primary amount, then by the secondary amount, then by name_less
    // order, and finally by id, so equal rows always come out in the same order.
    if (a.first != b.first) return a.first > b.first;
    if (a.second != b.second) return a.second > b.second;
    if (a.name != b.name) return catalog::name_less(a.name, b.name);
    return a.id < b.id;
  });
  json out = json::array();
  for (auto& r : rows) out.push_back(std::move(r.row));
  return out;
}

DayNumber bucket_start(DayNumber day, Bucket b) {
  switch (b) {
    case Bucket::day:
      return day;
    case Bucket::week:
      // Steps back to the Monday of the day's week.
      return day - weekday_from_monday(day);
    case Bucket::month:
      return month_start(day);
  }
  return day;
}

DayNumber next_bucket(DayNumber start, Bucket b) {
  switch (b) {
    case Bucket::day:
      return start + 1;
    case Bucket::week:
      return start + 7;
    case Bucket::month:
      return next_month_start(start);
  }
  return start + 1;
}

// Per bucket, for shifts starting in the range.
class SeriesSink final : public MoneySink {
 public:
  SeriesSink(const MoneyInputs& in, const ReportRange& range, Bucket bucket)
      : in_(in), range_(range), bucket_(bucket), org_days_(in.org_zone) {
    // Example: weekly buckets for a range from a Wednesday to the Tuesday 13 days later give three
    // starts: the Monday two days before that Wednesday, and the Mondays five and twelve days
    // after it.
    first_ = bucket_start(org_days_.day_of(range.from), bucket);
    const DayNumber last = bucket_start(org_days_.day_of(range.to), bucket);
    for (DayNumber d = first_; d <= last; d = next_bucket(d, bucket)) starts.push_back(d);
    sums.resize(starts.size());
  }

  void revenue(size_t shift, int, MicroCents amount) override {
    if (auto* t = slot(shift)) t->revenue += amount;
  }
  void cost(size_t shift, int, int, MicroCents amount) override {
    if (auto* t = slot(shift)) t->cost += amount;
  }

  std::vector<DayNumber> starts;
  std::vector<Totals> sums;

 private:
  Totals* slot(size_t shift) {
    const auto& s = in_.shifts[shift];
    if (s.start_at > range_.to) return nullptr;
    const DayNumber b = bucket_start(org_days_.day_of(s.start_at), bucket_);
    // Buckets are few (at most 401) and shifts come in start order.
    const auto it = std::lower_bound(starts.begin(), starts.end(), b);
    // A shift whose bucket is not listed, such as one before the range's first bucket, adds to no
    // row.
    if (it == starts.end() || *it != b) return nullptr;
    return &sums[static_cast<size_t>(it - starts.begin())];
  }

  const MoneyInputs& in_;
  ReportRange range_;
  Bucket bucket_;
  LocalDays org_days_;
  DayNumber first_ = 0;
};

}  // namespace

json financial_summary(const MoneyInputs& in, const ReportRange& range) {
  SummarySink sums(in, range.to);
  price_shifts(in, range.from, sums);

  std::vector<RankedRow> services, clients, staff;
  for (size_t i = 0; i < sums.services.size(); ++i) {
    const auto& t = sums.services[i];
    if (!t.seen) continue;
    // Slot 0 becomes the Unspecified row with a null service_type_id.
    const bool none = i == 0;
    const std::string name = none ? "Unspecified" : in.service_types[i - 1].name;
    const std::string id = none ? std::string() : in.service_types[i - 1].id;
    // Each row rounds its own micro-cent sums, so the rows may not add up exactly to the totals,
    // which are rounded separately.
    const auto revenue = to_cents(t.revenue), cost = to_cents(t.cost);
    // Services rank by revenue then cost, clients by revenue, and staff by cost.
    services.push_back({json{{"service_type_id", none ? json(nullptr) : json(id)},
                             {"name", name},
                             {"revenue", rates::dollars_from_cents(revenue)},
                             {"cost", rates::dollars_from_cents(cost)},
                             {"revenue_cents", revenue},
                             {"cost_cents", cost}},
                        revenue, cost, name, id});
  }
  for (size_t i = 0; i < sums.clients.size(); ++i) {
    const auto& t = sums.clients[i];
    if (!t.seen) continue;
    const auto revenue = to_cents(t.revenue);
    const auto& c = in.clients[i];
    clients.push_back({json{{"client_id", c.id},
                            {"name", c.name},
                            {"revenue", rates::dollars_from_cents(revenue)},
                            {"revenue_cents", revenue}},
                       revenue, 0, c.name, c.id});
  }
  for (size_t i = 0; i < sums.staff.size(); ++i) {
    const auto& t = sums.staff[i];
    if (!t.seen) continue;
    const auto cost = to_cents(t.cost);
    const auto& p = in.staff[i];
    staff.push_back({json{{"staff_id", p.id},
                          {"name", p.name},
                          {"cost", rates::dollars_from_cents(cost)},
                          {"cost_cents", cost}},
                     cost, 0, p.name, p.id});
  }
  // The margin is computed from the rounded cents, so it always equals revenue_cents minus
  // cost_cents.
  const auto revenue = to_cents(sums.total.revenue), cost = to_cents(sums.total.cost);
  return json{{"revenue", rates::dollars_from_cents(revenue)},
              {"cost", rates::dollars_from_cents(cost)},
              {"margin", rates::dollars_from_cents(revenue - cost)},
              {"revenue_cents", revenue},
              {"cost_cents", cost},
              {"margin_cents", revenue - cost},
              {"by_service", ranked(std::move(services))},
              {"by_client", ranked(std::move(clients))},
              {"by_staff", ranked(std::move(staff))}};
}

json financial_timeseries(const MoneyInputs& in, const ReportRange& range, Bucket bucket) {
  SeriesSink sums(in, range, bucket);
  price_shifts(in, range.from, sums);
  json out = json::array();
  for (size_t i = 0; i < sums.starts.size(); ++i) {
    const auto revenue = to_cents(sums.sums[i].revenue), cost = to_cents(sums.sums[i].cost);
    // Every bucket appears, with zeros where no shift fell, and is labelled by the date its bucket
    // starts.
    out.push_back({{"bucket", date_text(sums.starts[i])},
                   {"revenue", rates::dollars_from_cents(revenue)},
                   {"cost", rates::dollars_from_cents(cost)},
                   {"revenue_cents", revenue},
                   {"cost_cents", cost}});
  }
  return out;
}

}  // namespace tandor::reporting
