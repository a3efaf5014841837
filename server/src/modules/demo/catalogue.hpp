// The fixed texts the demo organisation is made of: names, places, skills,
// service types and notes. Data only; plan.cpp decides how they combine.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tandor::demo {

inline constexpr const char* kOrganisationName = "Harbour Home Care";
inline constexpr const char* kOrganisationZone = "America/New_York";
inline constexpr const char* kOwnerName = "Harriet Quinn";

struct DemoSite {
  std::string name;
  std::string address;
  std::string timezone;
  std::optional<double> latitude, longitude;
};

struct DemoSkill {
  std::string name;
  int base_pay_cents;  // a typical hourly wage for work needing this skill
};

struct DemoServiceType {
  std::string name;
  std::string color;
  std::vector<std::string> required_skills;  // names from skills()
  int default_bill_cents;                    // hourly charge to clients
};

const std::vector<DemoSite>& sites();
const std::vector<DemoSkill>& skills();
const std::vector<DemoServiceType>& service_types();
const std::vector<std::string>& first_names();
const std::vector<std::string>& last_names();
// Street names with the town, postcode pattern and zone they belong to.
struct DemoStreet {
  std::string street;
  std::string town;  // ", Brooklyn, NY 11215"
};
const std::vector<DemoStreet>& streets();
const std::vector<std::string>& client_notes();
// Notes left on shifts, and the reasons shifts were cancelled.
const std::vector<std::string>& shift_notes();
const std::vector<std::string>& cancellation_reasons();

}  // namespace tandor::demo
