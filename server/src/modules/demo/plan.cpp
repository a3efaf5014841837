/*
 * Builds the demo organisation as plain records from the catalogue. Each planner owns a Random
 * with its own fixed seed, so what it draws depends only on its inputs and the order of its draws;
 * ids come from new_uuid and differ per run. plan_demo runs the planners in dependency order:
 * skills before service types and staff, and clients before billing rates. The clients' names are
 * numbered after the staff's.
 */
#include "modules/demo/plan.hpp"

#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "modules/demo/catalogue.hpp"
#include "modules/demo/random.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::demo {

namespace {

// Fixed seeds: the same plan on every run.
constexpr std::uint64_t kNameSeed = 0x5EED0001;
constexpr std::uint64_t kStaffSeed = 0x5EED0002;
constexpr std::uint64_t kClientSeed = 0x5EED0003;
constexpr std::uint64_t kBillingSeed = 0x5EED0004;

struct EmploymentPattern {
  const char* type;
  int weight;  // out of 100
};
// The weights add up to 100, so a roll of 0 to 99 always lands in one band.
constexpr EmploymentPattern kEmployment[] = {
    {"Full-time", 40}, {"Part-time", 30}, {"Casual", 20}, {"Contractor", 10}};

const char* pick_employment(Random& rng) {
  // For example, a roll of 75 gives 75 - 40 = 35, then 35 - 30 = 5, and 5 < 20 picks Casual.
  int roll = static_cast<int>(rng.below(100));
  for (const auto& e : kEmployment) {
    if (roll < e.weight) return e.type;
    roll -= e.weight;
  }
  return kEmployment[0].type;
}

struct Window {
  const char* start;
  const char* end;
};

// Weekly hours by kind of contract: full-timers work weekdays on one shift
// pattern, part-timers three days, casuals two days often at weekends,
// contractors four days.
std::vector<PlannedAvailability> plan_availability(Random& rng, const std::string& type) {
  static const std::vector<Window> day_shifts = {
      {"07:00:00", "15:00:00"}, {"08:00:00", "16:00:00"}, {"09:00:00", "17:00:00"},
      {"14:00:00", "22:00:00"}};
  static const std::vector<Window> part_shifts = {
      {"08:00:00", "13:00:00"}, {"13:00:00", "18:00:00"}, {"17:00:00", "22:00:00"}};
  static const std::vector<Window> casual_shifts = {{"10:00:00", "18:00:00"},
                                                    {"18:00:00", "23:00:00"}};
  std::vector<size_t> days;
  Window w{};
  if (type == "Full-time") {
    days = {0, 1, 2, 3, 4};
    w = rng.pick(day_shifts);
  } else if (type == "Part-time") {
    days = rng.distinct(7, 3);
    w = rng.pick(part_shifts);
  } else if (type == "Casual") {
    days = rng.distinct(7, 2);
    // For 60% of casuals, the first drawn day is replaced by a weekend day.
    if (rng.chance(60)) days[0] = 5 + rng.below(2);  // Saturday or Sunday
    // distinct gave two different days, so only the second can now equal the replaced first; in
    // that case the casual keeps a single day.
    if (days.size() > 1 && days[1] == days[0]) days.pop_back();
    w = rng.pick(casual_shifts);
  } else {
    // Contractors draw four of the five weekdays only.
    days = rng.distinct(5, 4);
    w = {"09:00:00", "17:00:00"};
  }
  // Availability goes out in weekday order, whatever order distinct returned.
  std::sort(days.begin(), days.end());
  std::vector<PlannedAvailability> out;
  for (const auto d : days) out.push_back({static_cast<int>(d), w.start, w.end});
  return out;
}

// "+1 718 555 0123" (Brooklyn) or "+44 20 7946 0123" (London), drawn from the
// numbers reserved for fiction.
std::string plan_phone(Random& rng) {
  if (rng.chance(70)) return fmt::format("+1 718 555 01{:02}", rng.below(100));
  return fmt::format("+44 20 7946 0{:03}", rng.below(1000));
}

std::string fold_to_ascii(const std::string& text) {
  static const std::pair<const char*, char> kFolds[] = {
      {"á", 'a'}, {"à", 'a'}, {"ä", 'a'}, {"é", 'e'}, {"è", 'e'}, {"í", 'i'},
      {"ó", 'o'}, {"ö", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ñ", 'n'}, {"ç", 'c'}};
  std::string out;
  // A fold advances the index by the matched sequence's byte length; any other character advances
  // it by one byte. For example, "Ana A. García" becomes "ana a  garcia": the dot and the space
  // each turn into a space, and í folds to i.
  for (size_t i = 0; i < text.size();) {
    bool folded = false;
    for (const auto& [from, to] : kFolds) {
      const std::string_view f(from);
      if (text.compare(i, f.size(), f) == 0) {
        out.push_back(to);
        i += f.size();
        folded = true;
        break;
      }
    }
    if (folded) continue;
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    // Other characters, such as an apostrophe, are dropped, so O'Brien gives obrien.
    if (std::isalnum(c)) out.push_back(static_cast<char>(std::tolower(c)));
    else if (c == ' ' || c == '.') out.push_back(' ');
  }
  return out;
}

}  // namespace

std::string person_name(size_t n) {
  // Built once from every first and last name pair, shuffled with kNameSeed, so the n-th name is
  // the same across runs.
  static const std::vector<std::string> combos = [] {
    std::vector<std::string> v;
    for (const auto& first : first_names()) {
      for (const auto& last : last_names()) v.push_back(first + " " + last);
    }
    Random rng(kNameSeed);
    rng.shuffle(v);
    return v;
  }();
  const auto& base = combos[n % combos.size()];
  // For example, with 6240 pairs, n = 6243 takes pair 3 in round 1, which inserts the initial A
  // after the first name. Names stay distinct through round 26 (Z); after that the initials
  // repeat.
  const size_t round = n / combos.size();
  if (round == 0) return base;
  // Later rounds repeat the pairs with a middle initial.
  const auto space = base.find(' ');
  const char initial = static_cast<char>('A' + (round - 1) % 26);
  return base.substr(0, space) + " " + initial + "." + base.substr(space);
}

std::string email_for(const std::string& full_name) {
  std::string local;
  // Empty parts left by doubled spaces are skipped, so "Ana A. García" gives ana.a.garcia.
  for (const auto& part : split(fold_to_ascii(full_name), ' ')) {
    if (part.empty()) continue;
    if (!local.empty()) local += '.';
    local += part;
  }
  return local + "@example.com";
}

RateDates rate_dates(EpochMs now) {
  using namespace std::chrono;
  // The year comes from the UTC calendar day of now, not from a site's zone.
  const date::year_month_day today{
      date::floor<date::days>(sys_time<milliseconds>(milliseconds(now)))};
  const int year = static_cast<int>(today.year());
  return {fmt::format("{:04}-01-01", year - 1), fmt::format("{:04}-01-01", year)};
}

std::vector<PlannedLocation> plan_locations() {
  std::vector<PlannedLocation> out;
  for (const auto& s : sites()) {
    out.push_back({new_uuid(), s.name, s.address, s.timezone, s.latitude, s.longitude});
  }
  return out;
}

std::vector<PlannedSkill> plan_skills() {
  std::vector<PlannedSkill> out;
  for (const auto& s : skills()) out.push_back({new_uuid(), s.name});
  return out;
}

std::vector<PlannedServiceType> plan_service_types(const std::vector<PlannedSkill>& planned) {
  std::vector<PlannedServiceType> out;
  for (const auto& t : service_types()) {
    PlannedServiceType st{new_uuid(), t.name, t.color, {}};
    for (const auto& name : t.required_skills) {
      for (const auto& s : planned) {
        if (s.name == name) st.required_skill_ids.push_back(s.id);
      }
    }
    out.push_back(std::move(st));
  }
  return out;
}

std::vector<PlannedStaff> plan_staff(int count, const std::vector<PlannedSkill>& planned,
                                     const RateDates& dates) {
  Random rng(kStaffSeed);
  std::vector<PlannedStaff> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    PlannedStaff s;
    s.id = new_uuid();
    s.full_name = person_name(static_cast<size_t>(i));
    s.email = email_for(s.full_name);
    s.phone = plan_phone(rng);
    s.employment_type = pick_employment(rng);
    s.active = !rng.chance(6);
    // Pay sits a little above the skill's typical wage, in quarter dollars.
    const int uplift_cents = 25 * rng.between(0, 16);
    // Index k points into both planned and skills(), which relies on plan_skills keeping the
    // catalogue order. For example, First Aid at 2100 with an uplift of 100 gives 2200; with a
    // raise, 2100 applies from the previous year and 2200 from this year.
    for (const auto k : rng.distinct(planned.size(), static_cast<size_t>(rng.between(1, 3)))) {
      s.skill_ids.push_back(planned[k].id);
      const long long rate = skills()[k].base_pay_cents + uplift_cents;
      if (rng.chance(35)) {
        // A raise this year: last year's entry stays as history.
        s.pay_rates.push_back({new_uuid(), planned[k].id, rate - 100, dates.previous_year});
        s.pay_rates.push_back({new_uuid(), planned[k].id, rate, dates.this_year});
      } else {
        s.pay_rates.push_back({new_uuid(), planned[k].id, rate, dates.previous_year});
      }
    }
    // Each person's draws happen in a fixed order; adding or moving a draw changes everyone
    // planned after that person.
    s.availability = plan_availability(rng, s.employment_type);
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<PlannedClient> plan_clients(int count, int staff_count) {
  Random rng(kClientSeed);
  std::vector<PlannedClient> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    PlannedClient c;
    c.id = new_uuid();
    c.full_name = person_name(static_cast<size_t>(staff_count + i));
    if (rng.chance(50)) c.email = email_for(c.full_name);
    // The phone draws only when the chance passes, so the number of draws varies per client and
    // later clients depend on earlier outcomes.
    if (rng.chance(85)) c.phone = plan_phone(rng);
    const auto& street = rng.pick(streets());
    c.address = fmt::format("{} {}, {}", rng.between(2, 480), street.street, street.town);
    if (rng.chance(70)) c.notes = rng.pick(client_notes());
    // Two in ten have left the service.
    c.active = i % 5 != 4;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<PlannedBillingRate> plan_billing_rates(const std::vector<PlannedServiceType>& types,
                                                   const std::vector<PlannedClient>& clients,
                                                   const RateDates& dates) {
  Random rng(kBillingSeed);
  std::vector<PlannedBillingRate> out;
  for (size_t i = 0; i < types.size(); ++i) {
    // service_types()[i] matches types[i] because plan_service_types keeps the catalogue order.
    const long long rate = service_types()[i].default_bill_cents;
    // For example, an even-indexed type with a 3400 default gets 3250 from last year, then 3400
    // from this year.
    if (i % 2 == 0) {
      // Last year's price, then this year's.
      out.push_back({new_uuid(), types[i].id, std::nullopt, rate - 150, dates.previous_year});
      out.push_back({new_uuid(), types[i].id, std::nullopt, rate, dates.this_year});
    } else {
      out.push_back({new_uuid(), types[i].id, std::nullopt, rate, dates.previous_year});
    }
  }
  // A negotiated price for about one active client in four.
  for (size_t i = 0; i < clients.size(); ++i) {
    // Clients 1, 5 and 13 qualify when active. Client 9 is skipped because 9 % 5 == 4 made it
    // inactive.
    if (!clients[i].active || i % 4 != 1) continue;
    const size_t t = rng.below(types.size());
    // The negotiated price moves the default by -300 to +200 cents, in steps of 50.
    const long long rate = service_types()[t].default_bill_cents + 50 * rng.between(-6, 4);
    out.push_back({new_uuid(), types[t].id, clients[i].id, rate, dates.this_year});
  }
  return out;
}

DemoPlan plan_demo(int scale, EpochMs now) {
  const auto dates = rate_dates(now);
  DemoPlan p;
  p.locations = plan_locations();
  p.skills = plan_skills();
  p.service_types = plan_service_types(p.skills);
  // For example, scale 2 gives 80 staff and 20 clients, with client names starting at index 80.
  p.staff = plan_staff(40 * scale, p.skills, dates);
  p.clients = plan_clients(10 * scale, 40 * scale);
  p.billing_rates = plan_billing_rates(p.service_types, p.clients, dates);
  return p;
}

}  // namespace tandor::demo
