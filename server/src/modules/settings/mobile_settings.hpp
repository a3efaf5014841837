// The mobile app's switches (clock, availability, time off), the clock-in
// fence and how early before a shift's start its staff may clock in. An
// organisation that never saved them gets the defaults below.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <string>

#include "time/clock.hpp"

namespace tandor::settings {

inline constexpr int kMinGeofenceMeters = 20;
inline constexpr int kMaxGeofenceMeters = 5000;
inline constexpr int kMaxEarlyClockInMinutes = 240;

struct MobileSettings {
  bool mobile_clock_enabled = true;
  bool mobile_availability_enabled = true;
  bool mobile_time_off_enabled = true;
  bool geofence_enabled = false;
  int geofence_radius_meters = 150;
  // Minutes before a shift's start from which a clock-in is taken on it: the
  // window for a clock-in naming the shift, for picking a shift when none is
  // named, and for the missed-shift scan's unattached clock activity.
  int early_clock_in_minutes = 30;

  EpochMs early_clock_in_ms() const { return static_cast<EpochMs>(early_clock_in_minutes) * 60'000; }
};

MobileSettings read_mobile_settings(soci::session& sql, const std::string& org_id);
void write_mobile_settings(soci::session& sql, const std::string& org_id, const MobileSettings& m,
                           EpochMs now);

// Every member required except early_clock_in_minutes, which keeps its value
// in `stored` when absent (0..240 minutes when given); the radius a whole
// number of metres in 20..5000.
MobileSettings read_mobile_settings_body(const nlohmann::json& body, const MobileSettings& stored);
nlohmann::json mobile_settings_json(const MobileSettings& m);

}  // namespace tandor::settings
