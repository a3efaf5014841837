// Wire forms of staff records, availability windows and invitations. Object
// members come out in name order (active, email, …, user_id); the staff list
// writes its records as text in that same order (list.cpp), so a record reads
// alike in the list and on its own.
#pragma once

#include <nlohmann/json.hpp>

#include "modules/staff/model.hpp"

namespace tandor::staff {

nlohmann::json to_json(const StaffMember& s);
nlohmann::json to_json(const AvailabilityWindow& w);
nlohmann::json to_json(const OrgInvite& i);

}  // namespace tandor::staff
