// The generation schemas ParsedShiftDraft and ParsedSchedule: the records a
// backend fills in, the descriptions a model is given for each property, and
// their JSON encoding (compact, keys in property order, absent optional
// properties left out).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ai_shift_parser {

struct parsed_shift_draft {
  std::optional<std::string> staff_name;         // as listed in the context
  std::optional<std::string> location_name;      // as listed in the context
  std::optional<std::string> service_type_name;  // as listed in the context
  std::optional<std::string> start_time;         // "HH:mm", 24-hour
  std::optional<std::string> end_time;           // "HH:mm"; at or before start = next day
  std::optional<std::string> rrule;              // recurring drafts only
  std::optional<std::string> date;               // "yyyy-MM-dd", one-off drafts only
  std::optional<std::string> notes;

  bool operator==(const parsed_shift_draft&) const = default;
};

struct parsed_schedule {
  std::vector<parsed_shift_draft> shifts;
};

struct schema_property {
  std::string_view name;
  std::string_view description;
};

inline constexpr std::string_view shift_draft_type_name = "ParsedShiftDraft";
inline constexpr std::string_view schedule_type_name = "ParsedSchedule";

// The eight ParsedShiftDraft properties in order, with their descriptions.
extern const std::array<schema_property, 8> shift_draft_properties;
// The single ParsedSchedule property `shifts`.
extern const schema_property schedule_shifts_property;

std::string to_json(const parsed_shift_draft& draft);
std::string to_json(const parsed_schedule& schedule);

}  // namespace ai_shift_parser
