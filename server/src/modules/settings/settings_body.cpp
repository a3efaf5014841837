/*
 * Turns settings PUT bodies into WorkSettings and ShiftPolicy, and turns those back into reply
 * JSON. Members are checked in a fixed order, so the 400 names the first bad one; the bounds come
 * from the constants in settings_body.hpp.
 */
#include "modules/settings/settings_body.hpp"

#include <fmt/format.h>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"

namespace tandor::settings {

namespace {

using nlohmann::json;

// An absent member and a JSON null are treated alike, so {"x": null} gets the same "is required."
// sentence.
const json& member(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) throw bad_request(fmt::format("{} is required.", name));
  return *it;
}

double read_number(const json& body, const char* name) {
  const auto& v = member(body, name);
  if (!v.is_number()) throw bad_request(fmt::format("{} must be a number.", name));
  // Any JSON number, integer or fractional, is accepted and returned as a double.
  return v.get<double>();
}

// A whole number of minutes in [0, max].
int read_minutes(const json& body, const char* name, int max) {
  const auto& v = member(body, name);
  if (!v.is_number_integer()) {
    throw bad_request(fmt::format("{} must be a whole number of minutes.", name));
  }
  // Unsigned first: a huge value must not wrap into range as a signed one.
  const bool in_range = v.is_number_unsigned()
                            ? v.get<unsigned long long>() <= static_cast<unsigned long long>(max)
                            : v.get<long long>() >= 0 && v.get<long long>() <= max;
  if (!in_range) throw bad_request(fmt::format("{} must be between 0 and {} minutes.", name, max));
  // The range check keeps the value within 0..max, so it fits in int; for example 300 against a
  // max of 240 is refused on the unsigned path, and -5 on the signed path.
  return v.get<int>();
}

}  // namespace

WorkSettings read_work_settings_body(const json& body) {
  WorkSettings w;
  w.weekly_hours_limit = read_number(body, "weekly_hours_limit");
  // The negated comparison also refuses NaN; 0 is refused, while 168 is accepted.
  if (!(w.weekly_hours_limit > 0) || w.weekly_hours_limit > kMaxWeeklyHours) {
    throw bad_request("weekly_hours_limit must be above 0 and at most 168 hours.");
  }
  w.overtime_multiplier = read_number(body, "overtime_multiplier");
  // 1.0 itself is allowed; anything below it, or NaN, fails.
  if (!(w.overtime_multiplier >= 1.0) || w.overtime_multiplier > kMaxOvertimeMultiplier) {
    throw bad_request("overtime_multiplier must be at least 1.0 and at most 10.");
  }
  w.breaks_enabled = required_bool(body, "breaks_enabled");
  return w;
}

ShiftPolicy read_shift_policy_body(const json& body) {
  ShiftPolicy p;
  // All three cutoffs share the one-week ceiling of 10080 minutes; 0 is allowed and, per
  // ShiftPolicy, means no gate.
  p.cancel_cutoff_minutes = read_minutes(body, "cancel_cutoff_minutes", kMaxCutoffMinutes);
  p.edit_cutoff_minutes = read_minutes(body, "edit_cutoff_minutes", kMaxCutoffMinutes);
  p.reassign_cutoff_minutes = read_minutes(body, "reassign_cutoff_minutes", kMaxCutoffMinutes);
  p.open_shift_auto_approve = required_bool(body, "open_shift_auto_approve");
  p.no_show_auto_flag = required_bool(body, "no_show_auto_flag");
  p.no_show_grace_after_end_minutes =
      read_minutes(body, "no_show_grace_after_end_minutes", kMaxGraceMinutes);
  p.late_threshold_minutes = read_minutes(body, "late_threshold_minutes", kMaxLateMinutes);
  return p;
}

// Key order in the reply is not the order written here, because nlohmann::json objects keep their
// members sorted by name.
json work_settings_json(const WorkSettings& w) {
  return {{"weekly_hours_limit", w.weekly_hours_limit},
          {"overtime_multiplier", w.overtime_multiplier},
          {"breaks_enabled", w.breaks_enabled}};
}

json shift_policy_json(const ShiftPolicy& p) {
  return {{"cancel_cutoff_minutes", p.cancel_cutoff_minutes},
          {"edit_cutoff_minutes", p.edit_cutoff_minutes},
          {"reassign_cutoff_minutes", p.reassign_cutoff_minutes},
          {"open_shift_auto_approve", p.open_shift_auto_approve},
          {"no_show_auto_flag", p.no_show_auto_flag},
          {"no_show_grace_after_end_minutes", p.no_show_grace_after_end_minutes},
          {"late_threshold_minutes", p.late_threshold_minutes}};
}

}  // namespace tandor::settings
