#include "http/field_labels.hpp"

#include <array>
#include <utility>

namespace tandor {

namespace {

// Members of the forms people fill in: accounts, staff, clients, locations,
// the catalogue and rates, and settings whose sentences a screen shows.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> kLabels = {{
    {"full_name", "Name"},
    {"name", "Name"},
    {"org_name", "Organisation name"},
    {"email", "Email"},
    {"phone", "Phone"},
    {"address", "Address"},
    {"notes", "Notes"},
    {"employment_type", "Employment type"},
    {"password", "Password"},
    {"new_password", "New password"},
    {"timezone", "Time zone"},
    {"latitude", "Latitude"},
    {"longitude", "Longitude"},
    {"color", "Colour"},
    {"rate", "Rate"},
    {"delta", "Change"},
    {"effective_date", "Effective date"},
    {"skill_ids", "Skills"},
    {"required_skill_ids", "Required skills"},
    {"day_of_week", "Day"},
    {"early_clock_in_minutes", "Early clock-in"},
}};

}  // namespace

std::string field_label(std::string_view member) {
  for (const auto& [wire, label] : kLabels) {
    if (wire == member) return std::string(label);
  }
  return std::string(member);
}

}  // namespace tandor
