#include "modules/reporting/money_inputs.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "modules/reporting/local_days.hpp"
#include "modules/settings/scheduling_settings.hpp"

namespace tandor::reporting {

namespace {

// Shifts starting in [lower, to], not cancelled, each with one row per
// assigned person (or one row with a null person), a shift's rows together.
// The order is the shifts index's own (org_id, start_at, end_at, id), so
// SQLite walks it without sorting; the assignment rows by shift id.
constexpr const char* kShiftRows =
    "SELECT s.id, s.start_at, s.end_at, s.client_id, s.service_type_id, s.location_id, "
    "a.staff_id FROM shifts s LEFT JOIN shift_assignments a ON a.shift_id = s.id "
    "WHERE s.org_id = :org AND s.start_at >= :lower AND s.start_at <= :to "
    "AND s.status <> 'cancelled' ORDER BY s.start_at, s.end_at, s.id";

// Segments starting in [lower, upper], through the segments' (org_id,
// start_at) index alone. A shift's segments tile it, so each segment of a
// shift read starts in [its start, its end): upper is the latest end read, and
// segments of other shifts (cancelled, later) are dropped by id. Joining the
// shifts here instead makes SQLite probe the segments index once per shift.
constexpr const char* kSegmentRows =
    "SELECT g.shift_id, g.service_type_id, g.start_at, g.end_at FROM shift_segments g "
    "WHERE g.org_id = :org AND g.start_at >= :lower AND g.start_at <= :upper";

std::string org_zone_of(soci::session& sql, const std::string& org_id) {
  std::string zone;
  soci::indicator ind = soci::i_null;
  sql << "SELECT timezone FROM organisations WHERE id = :org", soci::into(zone, ind),
      soci::use(org_id);
  return ind == soci::i_ok ? zone : std::string();
}

// id and name rows of one table of the organisation, numbered in `numbers`.
std::vector<NamedRecord> named_records(soci::session& sql, const std::string& query,
                                       const std::string& org_id, Numbering& numbers) {
  std::vector<NamedRecord> out;
  std::string id, name;
  soci::statement st = (sql.prepare << query, soci::into(id), soci::into(name), soci::use(org_id));
  st.execute();
  while (st.fetch()) {
    numbers.number(id);
    out.push_back({id, name});
  }
  return out;
}

struct Numberings {
  Numbering service_types, clients, staff, locations;
};

void read_required_skills(soci::session& sql, const std::string& org_id, const Numberings& n,
                          MoneyInputs& in) {
  in.required_skills.assign(in.service_types.size(), {});
  std::string type, skill;
  soci::statement st =
      (sql.prepare << "SELECT k.service_type_id, k.skill_id FROM service_type_skills k "
                      "JOIN service_types t ON t.id = k.service_type_id WHERE t.org_id = :org",
       soci::into(type), soci::into(skill), soci::use(org_id));
  st.execute();
  while (st.fetch()) {
    const int t = n.service_types.find(type);
    if (t >= 0) in.required_skills[static_cast<size_t>(t)].push_back(skill);
  }
}

void read_billing(soci::session& sql, const std::string& org_id, const Numberings& n,
                  MoneyInputs& in) {
  // (type, client or -1) -> entries
  std::map<std::pair<int, int>, std::vector<rates::RateEntry>> entries;
  std::string type, client_key, date;
  long long cents = 0;
  soci::statement st =
      (sql.prepare << "SELECT service_type_id, client_key, rate_cents, effective_date "
                      "FROM billing_rates WHERE org_id = :org",
       soci::into(type), soci::into(client_key), soci::into(cents), soci::into(date),
       soci::use(org_id));
  st.execute();
  while (st.fetch()) {
    const int t = n.service_types.find(type);
    if (t < 0) continue;
    const int c = client_key.empty() ? -1 : n.clients.find(client_key);
    if (!client_key.empty() && c < 0) continue;
    entries[{t, c}].push_back({date, cents});
  }
  in.billing.assign(in.service_types.size(), {});
  for (auto& [key, list] : entries) {
    auto& table = in.billing[static_cast<size_t>(key.first)];
    if (key.second < 0) {
      table.fallback = rates::RateHistory(std::move(list));
    } else {
      table.by_client.emplace(key.second, rates::RateHistory(std::move(list)));
    }
  }
}

void read_pay(soci::session& sql, const std::string& org_id, const Numberings& n, MoneyInputs& in) {
  std::vector<std::map<std::string, std::vector<rates::RateEntry>>> by_staff(in.staff.size());
  std::string staff, skill, date;
  long long cents = 0;
  soci::statement st =
      (sql.prepare << "SELECT staff_id, skill_id, rate_cents, effective_date FROM pay_rates "
                      "WHERE org_id = :org",
       soci::into(staff), soci::into(skill), soci::into(cents), soci::into(date),
       soci::use(org_id));
  st.execute();
  while (st.fetch()) {
    const int s = n.staff.find(staff);
    if (s >= 0) by_staff[static_cast<size_t>(s)][skill].push_back({date, cents});
  }
  in.pay.clear();
  in.pay.reserve(by_staff.size());
  for (const auto& skills : by_staff) in.pay.emplace_back(skills);
}

// Location id -> index into in.zones (0, the organisation's, when the
// location has no zone of its own).
std::vector<int> read_location_zones(soci::session& sql, const std::string& org_id, Numberings& n,
                                     MoneyInputs& in) {
  std::vector<int> zone_of;
  std::map<std::string, int> zone_index{{in.org_zone, 0}};
  std::string id, zone;
  soci::indicator zone_ind = soci::i_null;
  soci::statement st = (sql.prepare << "SELECT id, timezone FROM locations WHERE org_id = :org",
                        soci::into(id), soci::into(zone, zone_ind), soci::use(org_id));
  st.execute();
  while (st.fetch()) {
    n.locations.number(id);
    if (zone_ind != soci::i_ok || zone.empty()) {
      zone_of.push_back(0);
      continue;
    }
    const auto [it, added] = zone_index.emplace(zone, static_cast<int>(in.zones.size()));
    if (added) in.zones.push_back(zone);
    zone_of.push_back(it->second);
  }
  return zone_of;
}

// Rows per fetch: the year's read moves a few hundred thousand rows, and
// fetching them in batches spares the per-row work of the statement.
constexpr size_t kBatch = 2048;

void read_shifts(soci::session& sql, const std::string& org_id, EpochMs to, Numberings& n,
                 const std::vector<int>& location_zone, MoneyInputs& in) {
  std::vector<std::string> ids(kBatch), clients(kBatch), types(kBatch), locations(kBatch),
      staff(kBatch);
  std::vector<long long> starts(kBatch), ends(kBatch);
  std::vector<soci::indicator> client_ind(kBatch), type_ind(kBatch), location_ind(kBatch),
      staff_ind(kBatch);
  long long lower = in.lower, upper = to;
  soci::statement st =
      (sql.prepare << kShiftRows, soci::into(ids), soci::into(starts), soci::into(ends),
       soci::into(clients, client_ind), soci::into(types, type_ind),
       soci::into(locations, location_ind), soci::into(staff, staff_ind), soci::use(org_id),
       soci::use(lower), soci::use(upper));
  st.execute();
  while (st.fetch()) {
    const size_t rows = ids.size();
    for (size_t r = 0; r < rows; ++r) {
      // A shift's rows come together (the query orders by shift).
      if (in.shifts.empty() || in.shifts.back().id != ids[r]) {
        MoneyShift s;
        s.id = std::move(ids[r]);
        s.start_at = starts[r];
        s.end_at = ends[r];
        if (client_ind[r] == soci::i_ok) s.client = n.clients.find(clients[r]);
        if (type_ind[r] == soci::i_ok) s.service_type = n.service_types.find(types[r]);
        if (location_ind[r] == soci::i_ok) {
          const int loc = n.locations.find(locations[r]);
          if (loc >= 0) s.zone = location_zone[static_cast<size_t>(loc)];
        }
        in.shifts.push_back(std::move(s));
      }
      if (staff_ind[r] == soci::i_ok) {
        const int person = n.staff.find(staff[r]);
        if (person >= 0) in.shifts.back().staff.push_back(person);
      }
    }
    for (auto* v : {&ids, &clients, &types, &locations, &staff}) v->resize(kBatch);
    starts.resize(kBatch);
    ends.resize(kBatch);
    for (auto* v : {&client_ind, &type_ind, &location_ind, &staff_ind}) v->resize(kBatch);
  }
}

// Shifts starting together go by id bytes, whatever the engine's collation
// (it decides whose minutes a week's limit reaches first). The rows come by
// start already, so only each run of equal starts is sorted.
void order_equal_starts(std::vector<MoneyShift>& shifts) {
  const auto by_id = [](const MoneyShift& a, const MoneyShift& b) { return a.id < b.id; };
  for (size_t i = 0; i < shifts.size();) {
    size_t j = i + 1;
    while (j < shifts.size() && shifts[j].start_at == shifts[i].start_at) ++j;
    if (j - i > 1)
      std::sort(shifts.begin() + static_cast<std::ptrdiff_t>(i),
                shifts.begin() + static_cast<std::ptrdiff_t>(j), by_id);
    i = j;
  }
}

// Split shifts are few: their segments are gathered by shift id, then each
// list is handed to its shift.
void read_segments(soci::session& sql, const std::string& org_id, EpochMs to, const Numberings& n,
                   MoneyInputs& in) {
  if (in.shifts.empty()) return;
  std::unordered_map<std::string, std::vector<MoneySegment>, IdHash> by_shift;
  std::string shift_id, type;
  long long start = 0, end = 0;
  long long lower = in.lower, upper = to;
  for (const auto& s : in.shifts) upper = std::max<long long>(upper, s.end_at);
  soci::statement st =
      (sql.prepare << kSegmentRows, soci::into(shift_id), soci::into(type), soci::into(start),
       soci::into(end), soci::use(org_id), soci::use(lower), soci::use(upper));
  st.execute();
  while (st.fetch()) by_shift[shift_id].push_back({start, end, n.service_types.find(type)});
  if (by_shift.empty()) return;
  for (auto& s : in.shifts) {
    const auto it = by_shift.find(s.id);
    if (it == by_shift.end()) continue;
    s.segments = std::move(it->second);
    std::sort(s.segments.begin(), s.segments.end(),
              [](const MoneySegment& a, const MoneySegment& b) { return a.start_at < b.start_at; });
  }
}

}  // namespace

size_t IdHash::operator()(const std::string& id) const noexcept {
  if (id.size() < 8) return std::hash<std::string>{}(id);
  // Two eight-byte words mixed by multiplication: the standard library's
  // integer hash is the identity, and hex text alone fills buckets unevenly.
  std::uint64_t head = 0, tail = 0;
  std::memcpy(&head, id.data(), sizeof head);
  std::memcpy(&tail, id.data() + id.size() - sizeof tail, sizeof tail);
  const std::uint64_t mixed =
      (head ^ (tail * 0x9E3779B97F4A7C15ULL) ^ id.size()) * 0xBF58476D1CE4E5B9ULL;
  return static_cast<size_t>(mixed ^ (mixed >> 31));
}

int Numbering::number(const std::string& id) {
  const auto [it, added] = numbers_.emplace(id, static_cast<int>(ids_.size()));
  if (added) ids_.push_back(id);
  return it->second;
}

int Numbering::find(const std::string& id) const {
  const auto it = numbers_.find(id);
  return it == numbers_.end() ? -1 : it->second;
}

MoneyInputs load_money_inputs(soci::session& sql, const std::string& org_id, EpochMs from,
                              EpochMs to) {
  MoneyInputs in;
  in.org_zone = org_zone_of(sql, org_id);
  in.zones.push_back(in.org_zone);
  {
    LocalDays org_days(in.org_zone);
    const DayNumber day = org_days.day_of(from);
    in.lower = org_days.start_of(day - weekday_from_monday(day));
  }
  const auto work = settings::read_work_settings(sql, org_id);
  in.weekly_hours_limit = work.weekly_hours_limit;
  in.overtime_multiplier = work.overtime_multiplier;

  Numberings n;
  in.service_types = named_records(sql, "SELECT id, name FROM service_types WHERE org_id = :org",
                                   org_id, n.service_types);
  in.clients = named_records(sql, "SELECT id, full_name FROM clients WHERE org_id = :org", org_id,
                             n.clients);
  in.staff =
      named_records(sql, "SELECT id, full_name FROM staff WHERE org_id = :org", org_id, n.staff);
  read_required_skills(sql, org_id, n, in);
  read_billing(sql, org_id, n, in);
  read_pay(sql, org_id, n, in);
  const auto location_zone = read_location_zones(sql, org_id, n, in);
  read_shifts(sql, org_id, to, n, location_zone, in);
  read_segments(sql, org_id, to, n, in);
  order_equal_starts(in.shifts);
  return in;
}

}  // namespace tandor::reporting
