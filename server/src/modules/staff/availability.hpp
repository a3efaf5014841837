// Reading a week of availability windows from a request body.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/staff/model.hpp"

namespace tandor::staff {

inline constexpr size_t kMaxAvailabilityWindows = 100;

// "HH:MM" or "HH:MM:SS" (00:00 to 23:59:59) as "HH:MM:SS"; nullopt otherwise.
std::optional<std::string> normalise_time(std::string_view text);

// The whole week: a JSON array of {day_of_week, start_time, end_time}. Throws a
// 400 ApiError naming the member for a bad day or time, an end not after its
// start, or two overlapping windows on one day. Sorted by day, then start.
std::vector<AvailabilityWindow> read_week(const nlohmann::json& body);

}  // namespace tandor::staff
