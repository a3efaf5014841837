#include "modules/settings/mobile_settings.hpp"

#include <soci/soci.h>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"

namespace tandor::settings {

MobileSettings read_mobile_settings(soci::session& sql, const std::string& org_id) {
  MobileSettings m;
  int clock = 1, availability = 1, time_off = 1, fence = 0, radius = m.geofence_radius_meters;
  sql << "SELECT mobile_clock_enabled, mobile_availability_enabled, mobile_time_off_enabled, "
         "geofence_enabled, geofence_radius_meters FROM mobile_settings WHERE org_id = :org",
      soci::into(clock), soci::into(availability), soci::into(time_off), soci::into(fence),
      soci::into(radius), soci::use(org_id);
  if (!sql.got_data()) return m;
  m.mobile_clock_enabled = clock != 0;
  m.mobile_availability_enabled = availability != 0;
  m.mobile_time_off_enabled = time_off != 0;
  m.geofence_enabled = fence != 0;
  m.geofence_radius_meters = radius;
  return m;
}

void write_mobile_settings(soci::session& sql, const std::string& org_id, const MobileSettings& m,
                           EpochMs now) {
  long long at = now;
  int clock = m.mobile_clock_enabled ? 1 : 0, availability = m.mobile_availability_enabled ? 1 : 0,
      time_off = m.mobile_time_off_enabled ? 1 : 0, fence = m.geofence_enabled ? 1 : 0;
  sql << "DELETE FROM mobile_settings WHERE org_id = :org", soci::use(org_id);
  sql << "INSERT INTO mobile_settings (org_id, mobile_clock_enabled, mobile_availability_enabled, "
         "mobile_time_off_enabled, geofence_enabled, geofence_radius_meters, updated_at) VALUES "
         "(:org, :clock, :availability, :time_off, :fence, :radius, :at)",
      soci::use(org_id), soci::use(clock), soci::use(availability), soci::use(time_off),
      soci::use(fence), soci::use(m.geofence_radius_meters), soci::use(at);
}

MobileSettings read_mobile_settings_body(const nlohmann::json& body) {
  MobileSettings m;
  m.mobile_clock_enabled = required_bool(body, "mobile_clock_enabled");
  m.mobile_availability_enabled = required_bool(body, "mobile_availability_enabled");
  m.mobile_time_off_enabled = required_bool(body, "mobile_time_off_enabled");
  m.geofence_enabled = required_bool(body, "geofence_enabled");
  const auto it = body.find("geofence_radius_meters");
  const bool in_range = it != body.end() && it->is_number_integer() &&
                        (it->is_number_unsigned()
                             ? it->get<unsigned long long>() <= kMaxGeofenceMeters &&
                                   it->get<unsigned long long>() >= kMinGeofenceMeters
                             : it->get<long long>() >= kMinGeofenceMeters &&
                                   it->get<long long>() <= kMaxGeofenceMeters);
  if (!in_range) {
    throw bad_request("geofence_radius_meters must be a whole number from 20 to 5000 metres.");
  }
  m.geofence_radius_meters = it->get<int>();
  return m;
}

nlohmann::json mobile_settings_json(const MobileSettings& m) {
  return {{"mobile_clock_enabled", m.mobile_clock_enabled},
          {"mobile_availability_enabled", m.mobile_availability_enabled},
          {"mobile_time_off_enabled", m.mobile_time_off_enabled},
          {"geofence_enabled", m.geofence_enabled},
          {"geofence_radius_meters", m.geofence_radius_meters}};
}

}  // namespace tandor::settings
