// Records of the skill catalogue, service types and the two rate tables, as the
// catalog and staff modules read and write them. Rates are whole cents.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rates/money.hpp"

namespace tandor::catalog {

struct Skill {
  std::string id;
  std::string name;
};

struct ServiceType {
  std::string id;
  std::string name;
  std::optional<std::string> color;
  bool active = true;
  std::vector<Skill> required_skills;  // sorted by name
};

// What a create or update writes; an unset member of an update is left as stored.
struct ServiceTypeInput {
  std::string name;
  std::optional<std::string> color;
  std::optional<bool> active;
  std::optional<std::vector<std::string>> required_skill_ids;
};

struct PayRate {
  std::string id;
  std::string staff_id;
  std::string staff_name;
  std::string skill_id;
  std::string skill_name;
  rates::Cents cents = 0;
  std::string effective_date;
};

struct BillingRate {
  std::string id;
  std::string service_type_id;
  std::string service_type_name;
  std::optional<std::string> client_id;  // nullopt: the type's default rate
  std::optional<std::string> client_name;
  rates::Cents cents = 0;
  std::string effective_date;
};

struct NewBillingRate {
  std::string service_type_id;
  std::optional<std::string> client_id;
  rates::Cents cents = 0;
  std::string effective_date;
};

}  // namespace tandor::catalog
