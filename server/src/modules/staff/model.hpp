// Staff records as the staff module reads and writes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modules/catalog/model.hpp"

namespace tandor::staff {

struct StaffMember {
  std::string id;
  std::string full_name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> employment_type;
  bool active = true;
  std::vector<catalog::Skill> skills;  // sorted by name
  std::optional<std::string> user_id;  // the staff-side login, when there is one
};

// The editable record. On update, an unset skill_ids or active leaves the
// stored value; email, phone and employment_type are always written (unset
// clears them).
struct StaffInput {
  std::string full_name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> employment_type;
  std::optional<std::vector<std::string>> skill_ids;
  std::optional<bool> active;
};

// One weekly window; day_of_week 0 = Monday … 6 = Sunday, times "HH:MM:SS".
struct AvailabilityWindow {
  int day_of_week = 0;
  std::string start_time;
  std::string end_time;
};

struct OrgInvite {
  std::string id;
  std::optional<std::string> staff_id;
  std::string email;
};

}  // namespace tandor::staff
