/*
 * Turns one draft object from the model into the ShiftDraft the page receives: names become ids
 * through resolve_name, the remaining text fields are copied, and every key is written even when
 * null, so the page always sees the same keys in a fixed order.
 */
#include "commands/ai/shift_draft.hpp"

#include <optional>
#include <string>

#include "commands/ai/resolve_name.hpp"

namespace tandor::desktop::ai {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

std::optional<std::string> text_field(const json::object_t& draft, const char* key) {
  const auto it = draft.find(key);
  if (it == draft.end() || it->second.is_null()) return std::nullopt;
  return it->second.get<std::string>();  // type_error for anything but text
}

ordered_json text_or_null(const std::optional<std::string>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

}  // namespace

ordered_json shift_draft(const json& model_draft, const ParseContext& context) {
  // Taking the object by value throws type_error up front when the draft is not an object.
  const auto draft = model_draft.get<json::object_t>();
  const auto staff_name = text_field(draft, "staffName");
  const auto staff_id = resolve_name(staff_name, context.staff);
  const auto location_id = resolve_name(text_field(draft, "locationName"), context.locations);
  const auto service_type_id = resolve_name(text_field(draft, "serviceTypeName"), context.services);

  ordered_json result;
  result["staffId"] = text_or_null(staff_id);
  // Example: a staffName of " Ana " that matches the entry "Ana" yields that entry's id and keeps
  // " Ana " as sent; an unmatched name leaves both staff fields null.
  result["staffName"] = staff_id ? text_or_null(staff_name) : ordered_json(nullptr);
  result["locationId"] = text_or_null(location_id);
  result["serviceTypeId"] = text_or_null(service_type_id);
  for (const char* key : {"startTime", "endTime", "rrule", "date", "notes"})
    result[key] = text_or_null(text_field(draft, key));
  return result;
}

}  // namespace tandor::desktop::ai
