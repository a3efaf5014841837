// The staff shift alerts an organisation sends: five types, each on or off
// with an offset in minutes before or after the shift's start or end. A type
// never saved reads as its default.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::settings {

inline constexpr int kMaxAlertOffsetMinutes = 1440;

struct AlertSetting {
  std::string alert_type;  // starting_soon, overdue, missed_shift, ending_soon, missed_clockout
  bool enabled = true;
  int offset_minutes = 0;
};

// The five types with their defaults, in their display order.
const std::vector<AlertSetting>& default_alert_settings();

// One entry per type, in the order above.
std::vector<AlertSetting> read_alert_settings(soci::session& sql, const std::string& org_id);
void write_alert_settings(soci::session& sql, const std::string& org_id,
                          const std::vector<AlertSetting>& settings, EpochMs now);

// Body {settings: [AlertSetting…]}: every type at most once, each with enabled
// and offset_minutes in 0..1440; types left out keep their stored values.
// 400 with a sentence for anything else.
std::vector<AlertSetting> read_alert_settings_body(const nlohmann::json& body);
nlohmann::json alert_settings_json(const std::vector<AlertSetting>& settings);

}  // namespace tandor::settings
