// Wire forms of the scheduling settings: reading a PUT body (every member
// required; a 400 sentence names the first bad one) and writing the reply.
#pragma once

#include <nlohmann/json.hpp>

#include "modules/settings/scheduling_settings.hpp"

namespace tandor::settings {

// Bounds the service holds the settings to.
inline constexpr double kMaxWeeklyHours = 168;  // hours in a week
inline constexpr double kMaxOvertimeMultiplier = 10;
inline constexpr int kMaxCutoffMinutes = 10080;  // one week
inline constexpr int kMaxGraceMinutes = 1440;
inline constexpr int kMaxLateMinutes = 240;

WorkSettings read_work_settings_body(const nlohmann::json& body);
ShiftPolicy read_shift_policy_body(const nlohmann::json& body);

nlohmann::json work_settings_json(const WorkSettings& w);
nlohmann::json shift_policy_json(const ShiftPolicy& p);

}  // namespace tandor::settings
