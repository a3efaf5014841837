/*
 * Stores alert settings per organisation as one row per alert type and overlays them on five
 * built-in defaults. read_alert_settings returns every default type in default order, with stored
 * values applied. read_alert_settings_body validates a request list, which write_alert_settings
 * then saves type by type, so types left out of a request keep their rows.
 */
#include "modules/settings/alert_settings.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <set>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"

namespace tandor::settings {

const std::vector<AlertSetting>& default_alert_settings() {
  // A function-local static, built on the first call; every later call returns the same vector.
  static const std::vector<AlertSetting> defaults = {
      {"starting_soon", true, 15},  // before the start
      {"overdue", true, 10},        // after the start
      {"missed_shift", true, 60},   // after the start
      {"ending_soon", true, 15},    // before the end
      {"missed_clockout", true, 15},  // after the end
  };
  return defaults;
}

std::vector<AlertSetting> read_alert_settings(soci::session& sql, const std::string& org_id) {
  // Stored rows overwrite matching defaults. Stored types that match no default are ignored, and
  // if one type has several rows, the last one fetched wins.
  auto out = default_alert_settings();
  std::string type;
  int enabled = 0, offset = 0;
  soci::statement st = (sql.prepare << "SELECT alert_type, enabled, offset_minutes FROM "
                                       "alert_settings WHERE org_id = :org",
                        soci::into(type), soci::into(enabled), soci::into(offset),
                        soci::use(org_id));
  // Each fetch refills type, enabled and offset through the into bindings.
  st.execute();
  while (st.fetch()) {
    for (auto& s : out) {
      if (s.alert_type != type) continue;
      s.enabled = enabled != 0;
      s.offset_minutes = offset;
    }
  }
  return out;
}

void write_alert_settings(soci::session& sql, const std::string& org_id,
                          const std::vector<AlertSetting>& settings, EpochMs now) {
  // now is copied into a long long for the soci binding.
  long long at = now;
  for (const auto& s : settings) {
    int enabled = s.enabled ? 1 : 0;
    // Delete then insert replaces each listed type's row. Both run on the caller's session, so any
    // transaction there covers every type.
    sql << "DELETE FROM alert_settings WHERE org_id = :org AND alert_type = :type",
        soci::use(org_id), soci::use(s.alert_type);
    sql << "INSERT INTO alert_settings (org_id, alert_type, enabled, offset_minutes, updated_at) "
           "VALUES (:org, :type, :enabled, :offset, :at)",
        soci::use(org_id), soci::use(s.alert_type), soci::use(enabled),
        soci::use(s.offset_minutes), soci::use(at);
  }
}

std::vector<AlertSetting> read_alert_settings_body(const nlohmann::json& body) {
  const auto it = body.find("settings");
  if (it == body.end() || !it->is_array()) throw bad_request("settings must be a list of alert settings.");
  const auto& known = default_alert_settings();
  std::vector<AlertSetting> out;
  std::set<std::string> seen;
  for (const auto& entry : *it) {
    if (!entry.is_object()) throw bad_request("settings must be a list of alert settings.");
    const auto type_it = entry.find("alert_type");
    // A missing or non-string alert_type is read as an empty name. That matches none of the five
    // defaults, so it gets the alert_type error.
    const std::string type =
        type_it != entry.end() && type_it->is_string() ? type_it->get<std::string>() : "";
    if (std::none_of(known.begin(), known.end(),
                     [&](const AlertSetting& k) { return k.alert_type == type; })) {
      throw bad_request(
          "alert_type must be starting_soon, overdue, missed_shift, ending_soon or "
          "missed_clockout.");
    }
    // set::insert returns false for a name already seen, which rejects duplicate entries.
    if (!seen.insert(type).second) throw bad_request("settings names " + type + " more than once.");
    AlertSetting s;
    s.alert_type = type;
    s.enabled = required_bool(entry, "enabled");
    const auto off = entry.find("offset_minutes");
    // Unsigned values are compared without conversion, so a huge number can't wrap into range.
    // Example: 1440 passes, while -1, 1441 and 15.5 fail, the last because it isn't an integer.
    const bool in_range = off != entry.end() && off->is_number_integer() &&
                          (off->is_number_unsigned()
                               ? off->get<unsigned long long>() <= kMaxAlertOffsetMinutes
                               : off->get<long long>() >= 0 &&
                                     off->get<long long>() <= kMaxAlertOffsetMinutes);
    if (!in_range) throw bad_request("offset_minutes must be a whole number from 0 to 1440.");
    // get<int> is reached only after the range check has passed.
    s.offset_minutes = off->get<int>();
    // The output keeps the body's order. An empty list is accepted and leads to no writes.
    out.push_back(std::move(s));
  }
  return out;
}

nlohmann::json alert_settings_json(const std::vector<AlertSetting>& settings) {
  // Builds one object per setting, in the order given.
  auto out = nlohmann::json::array();
  for (const auto& s : settings) {
    out.push_back(
        {{"alert_type", s.alert_type}, {"enabled", s.enabled}, {"offset_minutes", s.offset_minutes}});
  }
  return out;
}

}  // namespace tandor::settings
