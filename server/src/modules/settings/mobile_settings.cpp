/*
 * Keeps one mobile_settings row per organisation. Reading returns the MobileSettings defaults when
 * no row exists, and writing replaces the row by deleting and then inserting it. The body reader
 * validates a full request and takes the stored settings, so the optional early clock-in field
 * keeps its stored value when left out. mobile_settings_json returns the six fields under the
 * request's names.
 */
#include "modules/settings/mobile_settings.hpp"

#include <fmt/format.h>
#include <soci/soci.h>

#include "http/api_error.hpp"
#include "http/field_labels.hpp"
#include "http/json_fields.hpp"

namespace tandor::settings {

namespace {

// True when `v` is a whole number within [low, high]; unsigned first, so a
// huge value cannot wrap into range as a signed one.
bool whole_in_range(const nlohmann::json& v, long long low, long long high) {
  // Floats, strings and other non-integers fail at once.
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    const auto u = v.get<unsigned long long>();
    // After u <= high the value fits in long long, so the low check can't overflow. Example: the
    // largest unsigned 64-bit value fails the first comparison.
    return u <= static_cast<unsigned long long>(high) && static_cast<long long>(u) >= low;
  }
  const auto i = v.get<long long>();
  return i >= low && i <= high;
}

}  // namespace

MobileSettings read_mobile_settings(soci::session& sql, const std::string& org_id) {
  MobileSettings m;
  // Locals are seeded for the into bindings; they are used only when a row is found.
  int clock = 1, availability = 1, time_off = 1, fence = 0, radius = m.geofence_radius_meters,
      early = m.early_clock_in_minutes;
  sql << "SELECT mobile_clock_enabled, mobile_availability_enabled, mobile_time_off_enabled, "
         "geofence_enabled, geofence_radius_meters, early_clock_in_minutes FROM mobile_settings "
         "WHERE org_id = :org",
      soci::into(clock), soci::into(availability), soci::into(time_off), soci::into(fence),
      soci::into(radius), soci::into(early), soci::use(org_id);
  // With no row, the default-constructed settings are returned unchanged.
  if (!sql.got_data()) return m;
  m.mobile_clock_enabled = clock != 0;
  m.mobile_availability_enabled = availability != 0;
  m.mobile_time_off_enabled = time_off != 0;
  m.geofence_enabled = fence != 0;
  m.geofence_radius_meters = radius;
  m.early_clock_in_minutes = early;
  return m;
}

void write_mobile_settings(soci::session& sql, const std::string& org_id, const MobileSettings& m,
                           EpochMs now) {
  // now is copied into a long long for the soci binding, and the flags become 0 or 1 integers.
  long long at = now;
  int clock = m.mobile_clock_enabled ? 1 : 0, availability = m.mobile_availability_enabled ? 1 : 0,
      time_off = m.mobile_time_off_enabled ? 1 : 0, fence = m.geofence_enabled ? 1 : 0;
  // The delete runs before the insert so the organisation never has two rows. Both use the
  // caller's session, so any transaction there covers the pair.
  sql << "DELETE FROM mobile_settings WHERE org_id = :org", soci::use(org_id);
  sql << "INSERT INTO mobile_settings (org_id, mobile_clock_enabled, mobile_availability_enabled, "
         "mobile_time_off_enabled, geofence_enabled, geofence_radius_meters, "
         "early_clock_in_minutes, updated_at) VALUES "
         "(:org, :clock, :availability, :time_off, :fence, :radius, :early, :at)",
      soci::use(org_id), soci::use(clock), soci::use(availability), soci::use(time_off),
      soci::use(fence), soci::use(m.geofence_radius_meters), soci::use(m.early_clock_in_minutes),
      soci::use(at);
}

MobileSettings read_mobile_settings_body(const nlohmann::json& body, const MobileSettings& stored) {
  MobileSettings m;
  // The four flags are required, and each is read with required_bool.
  m.mobile_clock_enabled = required_bool(body, "mobile_clock_enabled");
  m.mobile_availability_enabled = required_bool(body, "mobile_availability_enabled");
  m.mobile_time_off_enabled = required_bool(body, "mobile_time_off_enabled");
  m.geofence_enabled = required_bool(body, "geofence_enabled");
  const auto it = body.find("geofence_radius_meters");
  // The radius is required and must be a whole number within
  // kMinGeofenceMeters..kMaxGeofenceMeters.
  if (it == body.end() || !whole_in_range(*it, kMinGeofenceMeters, kMaxGeofenceMeters)) {
    throw bad_request("geofence_radius_meters must be a whole number from 20 to 5000 metres.");
  }
  m.geofence_radius_meters = it->get<int>();
  // Optional: the settings screens that predate it send the other members only.
  const auto early = body.find("early_clock_in_minutes");
  // A missing field keeps the stored value. A present one must be a whole number from 0 to
  // kMaxEarlyClockInMinutes; anything else, including null, gets the labelled 400 below.
  if (early == body.end()) {
    m.early_clock_in_minutes = stored.early_clock_in_minutes;
  } else if (whole_in_range(*early, 0, kMaxEarlyClockInMinutes)) {
    m.early_clock_in_minutes = early->get<int>();
  } else {
    throw bad_request(fmt::format("{} must be a whole number of minutes from 0 to {}.",
                                  field_label("early_clock_in_minutes"), kMaxEarlyClockInMinutes));
  }
  return m;
}

nlohmann::json mobile_settings_json(const MobileSettings& m) {
  // Returns all six fields, whether they were sent or kept from the stored settings.
  return {{"mobile_clock_enabled", m.mobile_clock_enabled},
          {"mobile_availability_enabled", m.mobile_availability_enabled},
          {"mobile_time_off_enabled", m.mobile_time_off_enabled},
          {"geofence_enabled", m.geofence_enabled},
          {"geofence_radius_meters", m.geofence_radius_meters},
          {"early_clock_in_minutes", m.early_clock_in_minutes}};
}

}  // namespace tandor::settings
