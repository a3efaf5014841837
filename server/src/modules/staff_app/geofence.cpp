/*
 * Computes the haversine distance between two positions on a sphere and formats distances and
 * refusal sentences for the clock-in fence.
 */
#include "modules/staff_app/geofence.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tandor::staff_app {

namespace {

// Mean Earth radius in metres; the fence's result depends on using the same figure the phone does.
constexpr double kEarthRadiusMeters = 6'371'000;
constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

double distance_meters(const Position& a, const Position& b) {
  const double d_lat = radians(b.latitude - a.latitude);
  const double d_lon = radians(b.longitude - a.longitude);
  // h is the haversine term; for identical positions it is 0 and the distance is 0.
  const double h = std::pow(std::sin(d_lat / 2), 2) + std::cos(radians(a.latitude)) *
                                                          std::cos(radians(b.latitude)) *
                                                          std::pow(std::sin(d_lon / 2), 2);
  // min clamps sqrt(h) to 1, so rounding error cannot push asin outside its domain.
  return 2 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(h)));
}

std::string distance_text(double meters) {
  char buf[32];
  // The test is on the unrounded value, so 999.6 prints "1000 m", while 1234 prints "1.2 km".
  if (meters < 1000) {
    std::snprintf(buf, sizeof buf, "%.0f m", std::round(meters));
  } else {
    std::snprintf(buf, sizeof buf, "%.1f km", meters / 1000);
  }
  return buf;
}

std::string outside_fence_sentence(double meters, const std::string& place_name, int radius_meters,
                                   const std::string& action) {
  // The int radius converts to double, so a 150 m fence reads "within 150 m".
  return "You are " + distance_text(meters) + " from " + place_name + "; " + action + " within " +
         distance_text(radius_meters) + " of it.";
}

}  // namespace tandor::staff_app
