// The demo organisation as plain records, before anything is written. Names,
// skills, hours and rates come from a fixed seed, so every run plans the same
// people and clients; only ids, the owner's address and the password differ.
// One planner per record kind; write.cpp stores each kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::demo {

struct PlannedLocation {
  std::string id, name, address, timezone;
  std::optional<double> latitude, longitude;
};

struct PlannedSkill {
  std::string id, name;
};

struct PlannedServiceType {
  std::string id, name, color;
  std::vector<std::string> required_skill_ids;
};

struct PlannedAvailability {
  int day_of_week;  // 0 = Monday … 6 = Sunday
  std::string start_time, end_time;  // "HH:MM:SS", wall clock
};

struct PlannedPayRate {
  std::string id, skill_id;
  long long rate_cents;
  std::string effective_date;  // "yyyy-MM-dd"
};

struct PlannedStaff {
  std::string id, full_name, email, phone, employment_type;
  bool active = true;
  std::vector<std::string> skill_ids;
  std::vector<PlannedAvailability> availability;
  std::vector<PlannedPayRate> pay_rates;
};

struct PlannedClient {
  std::string id, full_name;
  std::optional<std::string> email, phone, address, notes;
  bool active = true;
};

struct PlannedBillingRate {
  std::string id, service_type_id;
  std::optional<std::string> client_id;  // none: the service type's default
  long long rate_cents;
  std::string effective_date;
};

struct DemoPlan {
  std::vector<PlannedLocation> locations;
  std::vector<PlannedSkill> skills;
  std::vector<PlannedServiceType> service_types;
  std::vector<PlannedStaff> staff;
  std::vector<PlannedClient> clients;
  std::vector<PlannedBillingRate> billing_rates;
};

// Rates take effect on 1 January of the current year (newer entries) and of
// the year before (older entries), so every shift of the last year or more
// finds its rate.
struct RateDates {
  std::string previous_year;  // "2024-01-01"
  std::string this_year;      // "2025-01-01"
};
RateDates rate_dates(EpochMs now);

std::vector<PlannedLocation> plan_locations();
std::vector<PlannedSkill> plan_skills();
std::vector<PlannedServiceType> plan_service_types(const std::vector<PlannedSkill>& skills);
std::vector<PlannedStaff> plan_staff(int count, const std::vector<PlannedSkill>& skills,
                                     const RateDates& dates);
// Client names follow the staff names in the same sequence, so nobody is both.
std::vector<PlannedClient> plan_clients(int count, int staff_count);
std::vector<PlannedBillingRate> plan_billing_rates(
    const std::vector<PlannedServiceType>& types, const std::vector<PlannedClient>& clients,
    const RateDates& dates);

// The whole organisation: 40 × scale staff and 10 × scale clients; the sites,
// skills and service types are the same at every scale.
DemoPlan plan_demo(int scale, EpochMs now);

// The n-th name of the demo's fixed sequence of distinct full names.
std::string person_name(size_t n);
// "first.last@example.com" in plain ASCII letters.
std::string email_for(const std::string& full_name);

}  // namespace tandor::demo
