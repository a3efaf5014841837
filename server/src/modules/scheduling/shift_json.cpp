/*
 * Writes Shift records as JSON text by hand. append_shift_json emits one object with a fixed
 * member order, and shift_json_text and shifts_json_text wrap it for one record or for an array.
 * shift_audit_json parses that same text back into a json value and adds the approval flags and
 * the occurrence start, which the wire form leaves out.
 */
#include "modules/scheduling/shift_json.hpp"

#include "http/json_text.hpp"
#include "time/instant.hpp"

namespace tandor::scheduling {

namespace {

void append_optional(std::string& out, const std::optional<std::string>& v) {
  // Absent optionals are written as JSON null, not omitted.
  json_text::append_nullable(out, v ? &*v : nullptr);
}

}  // namespace

std::optional<Scope> parse_scope(const std::string& word) {
  // Matching is exact and case-sensitive; any other word gives nullopt, which read_scope_word
  // turns into a 400.
  if (word == "this_only") return Scope::this_only;
  if (word == "this_and_future") return Scope::this_and_future;
  if (word == "all_in_series") return Scope::all_in_series;
  return std::nullopt;
}

void append_shift_json(std::string& out, const Shift& s) {
  out.append("{\"id\":");
  json_text::append_string(out, s.id);
  out.append(",\"org_id\":");
  json_text::append_string(out, s.org_id);
  out.append(",\"start_at\":\"");
  // Instants are written between literal quotes as format_instant returns them, not through
  // append_string.
  out.append(format_instant(s.start_at));
  out.append("\",\"end_at\":\"");
  out.append(format_instant(s.end_at));
  out.append("\",\"status\":");
  json_text::append_string(out, s.status);
  out.append(",\"series_id\":");
  append_optional(out, s.series_id);
  out.append(",\"client_id\":");
  append_optional(out, s.client_id);
  out.append(",\"service_type_id\":");
  append_optional(out, s.service_type_id);
  out.append(",\"location_id\":");
  append_optional(out, s.location_id);
  out.append(",\"notes\":");
  append_optional(out, s.notes);
  out.append(",\"break_minutes\":");
  out.append(s.break_minutes ? std::to_string(*s.break_minutes) : "null");
  out.append(",\"min_staff\":");
  out.append(std::to_string(s.min_staff));
  out.append(",\"open_for_pickup\":");
  json_text::append_bool(out, s.open_for_pickup);
  out.append(",\"cancellation_reason\":");
  append_optional(out, s.cancellation_reason);
  out.push_back('}');
}

std::string shift_json_text(const Shift& s) {
  std::string out;
  append_shift_json(out, s);
  return out;
}

std::string shifts_json_text(const std::vector<Shift>& shifts) {
  std::string out;
  // Rough estimate of 400 bytes per object plus two brackets; an empty list yields [].
  out.reserve(shifts.size() * 400 + 2);
  out.push_back('[');
  for (size_t i = 0; i < shifts.size(); ++i) {
    if (i) out.push_back(',');
    append_shift_json(out, shifts[i]);
  }
  out.push_back(']');
  return out;
}

nlohmann::json shift_audit_json(const Shift& s) {
  // Reparsing keeps the audit keys identical to the wire keys, so the audit data is the wire
  // object plus three members.
  nlohmann::json j = nlohmann::json::parse(shift_json_text(s));
  j["payroll_approved"] = s.payroll_approved;
  j["billing_approved"] = s.billing_approved;
  j["occurrence_start"] =
      s.occurrence_start ? nlohmann::json(format_instant(*s.occurrence_start)) : nlohmann::json(nullptr);
  return j;
}

}  // namespace tandor::scheduling
