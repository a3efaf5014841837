/*
 * Builds the nlohmann::json reply objects for staff members, availability windows and invitations;
 * an absent optional becomes JSON null.
 */
#include "modules/staff/json.hpp"

namespace tandor::staff {

using nlohmann::json;

namespace {

json nullable(const std::optional<std::string>& v) { return v ? json(*v) : json(); }

}  // namespace

json to_json(const StaffMember& s) {
  auto names = json::array();
  auto ids = json::array();
  // Names and ids are pushed together, so skills[i] and skill_ids[i] describe the same skill, in
  // the order s.skills holds them.
  for (const auto& skill : s.skills) {
    names.push_back(skill.name);
    ids.push_back(skill.id);
  }
  return {{"id", s.id},
          {"full_name", s.full_name},
          {"email", nullable(s.email)},
          {"phone", nullable(s.phone)},
          {"employment_type", nullable(s.employment_type)},
          {"active", s.active},
          {"skills", names},
          {"skill_ids", ids},
          {"user_id", nullable(s.user_id)}};
}

json to_json(const AvailabilityWindow& w) {
  return {{"day_of_week", w.day_of_week}, {"start_time", w.start_time}, {"end_time", w.end_time}};
}

json to_json(const OrgInvite& i) {
  return {{"id", i.id}, {"staff_id", nullable(i.staff_id)}, {"email", i.email}};
}

}  // namespace tandor::staff
