/*
 * Turns planned demo records into rows. Each function copies its records into parallel column
 * vectors and sends each table as one INSERT bound to those vectors, so the statement runs once
 * per vector element. Child tables, such as skill links, availability and pay rates, are flattened
 * into their own vectors and inserted after their parent rows. Empty input returns before any
 * statement is sent. Each created_at is taken from instants(), so rows keep their planned order by
 * time. Only write_organisation and write_owner insert a single row with scalar bindings.
 */
#include "modules/demo/write.hpp"

#include <soci/soci.h>

#include "modules/demo/catalogue.hpp"
#include "util/text.hpp"

namespace tandor::demo {

namespace {

using Texts = std::vector<std::string>;
using Flags = std::vector<soci::indicator>;
using Numbers = std::vector<long long>;

// A nullable text column: values plus null indicators.
struct TextColumn {
  // One entry per row; when the row's value is null, its entry is an empty-text placeholder.
  Texts values;
  // Matches values index for index; soci ignores a value whose indicator is i_null.
  Flags nulls;
  void push(const std::optional<std::string>& v) {
    values.push_back(v.value_or(""));
    nulls.push_back(v ? soci::i_ok : soci::i_null);
  }
};

// The numeric counterpart of TextColumn; null rows hold 0 as a placeholder in values.
struct NumberColumn {
  std::vector<double> values;
  Flags nulls;
  void push(const std::optional<double>& v) {
    values.push_back(v.value_or(0));
    nulls.push_back(v ? soci::i_ok : soci::i_null);
  }
};

// Instants one millisecond apart, so lists ordered by created_at keep the
// planned order.
Numbers instants(EpochMs now, size_t n) {
  // For example, now = 1000 and n = 3 give 1000, 1001, 1002.
  Numbers out(n);
  for (size_t i = 0; i < n; ++i) out[i] = now + static_cast<long long>(i);
  return out;
}

}  // namespace

void write_organisation(soci::session& sql, const std::string& org_id, EpochMs now) {
  // The catalogue values are copied into std::string locals so soci has string objects to bind.
  const std::string name = kOrganisationName, zone = kOrganisationZone;
  // Bound as long long for the integer created_at column.
  const long long t = now;
  sql << "INSERT INTO organisations (id, name, timezone, clients_enabled, active, created_at) "
         "VALUES (:id, :name, :zone, 1, 1, :t)",
      soci::use(org_id), soci::use(name), soci::use(zone), soci::use(t);
}

void write_owner(soci::session& sql, const std::string& org_id, const NewOwner& owner,
                 EpochMs now) {
  const std::string key = to_lower_ascii(owner.email);
  const long long t = now;
  // email_verified = 1 marks the owner as already verified, and tokens_valid_after starts at 0.
  sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, "
         "active, email_verified, tokens_valid_after, created_at) "
         "VALUES (:id, :org, :email, :key, :name, :hash, 'owner', 1, 1, 0, :t)",
      soci::use(owner.id), soci::use(org_id), soci::use(owner.email), soci::use(key),
      soci::use(owner.full_name), soci::use(owner.password_hash), soci::use(t);
}

void write_locations(soci::session& sql, const std::string& org_id,
                     const std::vector<PlannedLocation>& locations, EpochMs now) {
  if (locations.empty()) return;
  // orgs repeats org_id once per row, because every bound vector must have the same length as ids.
  Texts ids, orgs(locations.size(), org_id), names, addresses, zones;
  NumberColumn lat, lon;
  for (const auto& l : locations) {
    ids.push_back(l.id);
    names.push_back(l.name);
    addresses.push_back(l.address);
    zones.push_back(l.timezone);
    // Latitude and longitude are optional; a missing value is stored as NULL.
    lat.push(l.latitude);
    lon.push(l.longitude);
  }
  auto created = instants(now, locations.size());
  sql << "INSERT INTO locations (id, org_id, name, address, timezone, latitude, longitude, "
         "active, created_at) VALUES (:id, :org, :name, :address, :tz, :lat, :lon, 1, :t)",
      soci::use(ids), soci::use(orgs), soci::use(names), soci::use(addresses), soci::use(zones),
      soci::use(lat.values, lat.nulls), soci::use(lon.values, lon.nulls), soci::use(created);
}

void write_skills(soci::session& sql, const std::string& org_id,
                  const std::vector<PlannedSkill>& skills, EpochMs now) {
  if (skills.empty()) return;
  Texts ids, orgs(skills.size(), org_id), names, keys;
  for (const auto& s : skills) {
    ids.push_back(s.id);
    names.push_back(s.name);
    // name_key is the trimmed, lower-cased name; " First Aid " becomes "first aid".
    keys.push_back(to_lower_ascii(trim(s.name)));
  }
  auto created = instants(now, skills.size());
  sql << "INSERT INTO skills (id, org_id, name, name_key, created_at) "
         "VALUES (:id, :org, :name, :key, :t)",
      soci::use(ids), soci::use(orgs), soci::use(names), soci::use(keys), soci::use(created);
}

void write_service_types(soci::session& sql, const std::string& org_id,
                         const std::vector<PlannedServiceType>& types, EpochMs now) {
  if (types.empty()) return;
  Texts ids, orgs(types.size(), org_id), names, colors;
  Texts link_types, link_skills;
  for (const auto& t : types) {
    ids.push_back(t.id);
    names.push_back(t.name);
    colors.push_back(t.color);
    // One link row per required skill, so a type that needs two skills adds two pairs.
    for (const auto& s : t.required_skill_ids) {
      link_types.push_back(t.id);
      link_skills.push_back(s);
    }
  }
  auto created = instants(now, types.size());
  sql << "INSERT INTO service_types (id, org_id, name, color, active, created_at) "
         "VALUES (:id, :org, :name, :color, 1, :t)",
      soci::use(ids), soci::use(orgs), soci::use(names), soci::use(colors), soci::use(created);
  // No second statement is sent when no type requires a skill.
  if (link_types.empty()) return;
  sql << "INSERT INTO service_type_skills (service_type_id, skill_id) VALUES (:type, :skill)",
      soci::use(link_types), soci::use(link_skills);
}

void write_staff(soci::session& sql, const std::string& org_id,
                 const std::vector<PlannedStaff>& staff, EpochMs now) {
  if (staff.empty()) return;
  // The main staff row gets one entry per person; each of the three child tables has its own
  // vectors and may be longer or shorter.
  Texts ids, orgs(staff.size(), org_id), names, emails, phones, types;
  std::vector<int> active;
  Texts skill_staff, skill_ids;
  Texts avail_staff, avail_start, avail_end;
  std::vector<int> avail_day;
  Texts rate_ids, rate_orgs, rate_staff, rate_skills, rate_dates;
  Numbers rate_cents;
  for (const auto& s : staff) {
    ids.push_back(s.id);
    names.push_back(s.full_name);
    emails.push_back(s.email);
    phones.push_back(s.phone);
    types.push_back(s.employment_type);
    active.push_back(s.active ? 1 : 0);
    for (const auto& k : s.skill_ids) {
      skill_staff.push_back(s.id);
      skill_ids.push_back(k);
    }
    for (const auto& a : s.availability) {
      avail_staff.push_back(s.id);
      avail_day.push_back(a.day_of_week);
      avail_start.push_back(a.start_time);
      avail_end.push_back(a.end_time);
    }
    for (const auto& r : s.pay_rates) {
      rate_ids.push_back(r.id);
      rate_orgs.push_back(org_id);
      rate_staff.push_back(s.id);
      rate_skills.push_back(r.skill_id);
      rate_cents.push_back(r.rate_cents);
      rate_dates.push_back(r.effective_date);
    }
  }
  // The same instants are bound to both created_at and updated_at, so new staff start unchanged.
  auto created = instants(now, staff.size());
  // user_id is NULL: no staff row is linked to a login.
  sql << "INSERT INTO staff (id, org_id, full_name, email, phone, employment_type, active, "
         "user_id, created_at, updated_at) "
         "VALUES (:id, :org, :name, :email, :phone, :type, :active, NULL, :t, :t2)",
      soci::use(ids), soci::use(orgs), soci::use(names), soci::use(emails), soci::use(phones),
      soci::use(types), soci::use(active), soci::use(created), soci::use(created);
  if (!skill_staff.empty()) {
    sql << "INSERT INTO staff_skills (staff_id, skill_id) VALUES (:staff, :skill)",
        soci::use(skill_staff), soci::use(skill_ids);
  }
  if (!avail_staff.empty()) {
    sql << "INSERT INTO staff_availability (staff_id, day_of_week, start_time, end_time) "
           "VALUES (:staff, :day, :start, :end)",
        soci::use(avail_staff), soci::use(avail_day), soci::use(avail_start),
        soci::use(avail_end);
  }
  if (!rate_ids.empty()) {
    // Pay rates get their own sequence from now, one instant per rate, not one per person.
    auto rate_created = instants(now, rate_ids.size());
    sql << "INSERT INTO pay_rates (id, org_id, staff_id, skill_id, rate_cents, effective_date, "
           "created_at) VALUES (:id, :org, :staff, :skill, :cents, :date, :t)",
        soci::use(rate_ids), soci::use(rate_orgs), soci::use(rate_staff), soci::use(rate_skills),
        soci::use(rate_cents), soci::use(rate_dates), soci::use(rate_created);
  }
}

void write_clients(soci::session& sql, const std::string& org_id,
                   const std::vector<PlannedClient>& clients, EpochMs now) {
  if (clients.empty()) return;
  Texts ids, orgs(clients.size(), org_id), names;
  // These four columns are optional on a client and go in as NULL when absent.
  TextColumn emails, phones, addresses, notes;
  std::vector<int> active;
  for (const auto& c : clients) {
    ids.push_back(c.id);
    names.push_back(c.full_name);
    emails.push(c.email);
    phones.push(c.phone);
    addresses.push(c.address);
    notes.push(c.notes);
    active.push_back(c.active ? 1 : 0);
  }
  auto created = instants(now, clients.size());
  sql << "INSERT INTO clients (id, org_id, full_name, email, phone, address, notes, active, "
         "created_at, updated_at) "
         "VALUES (:id, :org, :name, :email, :phone, :address, :notes, :active, :t, :t2)",
      soci::use(ids), soci::use(orgs), soci::use(names), soci::use(emails.values, emails.nulls),
      soci::use(phones.values, phones.nulls), soci::use(addresses.values, addresses.nulls),
      soci::use(notes.values, notes.nulls), soci::use(active), soci::use(created),
      soci::use(created);
}

void write_billing_rates(soci::session& sql, const std::string& org_id,
                         const std::vector<PlannedBillingRate>& rates, EpochMs now) {
  if (rates.empty()) return;
  Texts ids, orgs(rates.size(), org_id), types, keys, dates;
  TextColumn clients;
  Numbers cents;
  for (const auto& r : rates) {
    ids.push_back(r.id);
    types.push_back(r.service_type_id);
    clients.push(r.client_id);
    // client_key holds the client id, or an empty text for a rate without a client, so it always
    // has a value even where client_id is NULL.
    keys.push_back(r.client_id.value_or(""));
    cents.push_back(r.rate_cents);
    dates.push_back(r.effective_date);
  }
  auto created = instants(now, rates.size());
  sql << "INSERT INTO billing_rates (id, org_id, service_type_id, client_id, client_key, "
         "rate_cents, effective_date, created_at) "
         "VALUES (:id, :org, :type, :client, :key, :cents, :date, :t)",
      soci::use(ids), soci::use(orgs), soci::use(types),
      soci::use(clients.values, clients.nulls), soci::use(keys), soci::use(cents),
      soci::use(dates), soci::use(created);
}

}  // namespace tandor::demo
