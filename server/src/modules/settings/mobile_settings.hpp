// The mobile app's switches (clock, availability, time off) and the clock-in
// fence. An organisation that never saved them gets the defaults below.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <string>

#include "time/clock.hpp"

namespace tandor::settings {

inline constexpr int kMinGeofenceMeters = 20;
inline constexpr int kMaxGeofenceMeters = 5000;

struct MobileSettings {
  bool mobile_clock_enabled = true;
  bool mobile_availability_enabled = true;
  bool mobile_time_off_enabled = true;
  bool geofence_enabled = false;
  int geofence_radius_meters = 150;
};

MobileSettings read_mobile_settings(soci::session& sql, const std::string& org_id);
void write_mobile_settings(soci::session& sql, const std::string& org_id, const MobileSettings& m,
                           EpochMs now);

// Every member required; the radius a whole number of metres in 20..5000.
MobileSettings read_mobile_settings_body(const nlohmann::json& body);
nlohmann::json mobile_settings_json(const MobileSettings& m);

}  // namespace tandor::settings
