// Wire forms of staff records, availability windows and invitations.
#pragma once

#include <nlohmann/json.hpp>

#include "modules/staff/model.hpp"

namespace tandor::staff {

nlohmann::json to_json(const StaffMember& s);
nlohmann::json to_json(const AvailabilityWindow& w);
nlohmann::json to_json(const OrgInvite& i);

}  // namespace tandor::staff
