// The clock-in fence: great-circle distance from the phone to the shift's
// location, and the sentences a refusal carries. Positions are decimal
// degrees (WGS 84); distances metres.
#pragma once

#include <string>

namespace tandor::staff_app {

struct Position {
  double latitude = 0;
  double longitude = 0;
};

// Haversine distance over a sphere of the Earth's mean radius (6,371 km), the
// same figure the phone uses, so both sides agree at the fence's edge.
double distance_meters(const Position& a, const Position& b);

// "80 m" below a kilometre (rounded to the metre), else "1.2 km": the
// phone's own wording, so its refusal and the service's read alike.
std::string distance_text(double meters);

// "You are 1.2 km from Harbour House; clock in within 150 m of it."
// action: "clock in" or "clock out".
std::string outside_fence_sentence(double meters, const std::string& place_name, int radius_meters,
                                   const std::string& action);

}  // namespace tandor::staff_app
