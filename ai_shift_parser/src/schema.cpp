/*
 * Writes the schema records as compact JSON by hand. Each draft property's quoted key is encoded
 * once. append_draft pairs those keys by index with the draft's optional fields and writes only
 * the fields that are present. The values array must list the fields in the order of
 * shift_draft_properties, because the index is the only link between a key and its field. A
 * schedule wraps its drafts in a "shifts" array.
 */
#include "schema.hpp"

#include "json_text.hpp"

namespace ai_shift_parser {

// This order sets the key order of every answer and the keys that property_keys writes.
const std::array<schema_property, 8> shift_draft_properties{{
    {"staffName", "Staff member full name, exactly as listed in the context, or null"},
    {"locationName", "Location name, exactly as listed in the context, or null"},
    {"serviceTypeName", "Service type name, exactly as listed in the context, or null"},
    {"startTime", "Start time in 24-hour HH:mm, e.g. 09:00, or null"},
    {"endTime", "End time in 24-hour HH:mm, e.g. 17:00, or null"},
    {"rrule", "RFC 5545 RRULE string if the request is recurring, otherwise null"},
    {"date", "Single date YYYY-MM-DD if the request is NOT recurring, otherwise null"},
    {"notes", "Any free-text notes, or null"},
}};

const schema_property schedule_shifts_property{
    "shifts", "One entry per distinct shift or recurring series in the request"};

namespace {

// `"name":` for each draft property, written once.
const std::array<std::string, 8>& property_keys() {
  // A function-local static: it is built once, on the first call, even when that first call comes
  // from several threads at once.
  static const std::array<std::string, 8> keys = [] {
    std::array<std::string, 8> written;
    for (std::size_t i = 0; i < written.size(); ++i) {
      append_json_string(written[i], shift_draft_properties[i].name);
      written[i] += ':';
    }
    return written;
  }();
  return keys;
}

void append_draft(std::string& out, const parsed_shift_draft& draft) {
  const auto& keys = property_keys();
  const std::array<const std::optional<std::string>*, 8> values{
      &draft.staff_name, &draft.location_name, &draft.service_type_name, &draft.start_time,
      &draft.end_time,   &draft.rrule,         &draft.date,              &draft.notes};
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // An absent field writes neither a key nor null, so an empty draft is "{}".
    if (!values[i]->has_value()) continue;
    // `first` tracks the comma, because skipped fields mean index 0 need not be the first one
    // written.
    if (!first) out += ',';
    first = false;
    out += keys[i];
    append_json_string(out, **values[i]);
  }
  out += '}';
}

}  // namespace

std::string to_json(const parsed_shift_draft& draft) {
  std::string out;
  out.reserve(256);  // a full draft; saves regrowing the answer
  append_draft(out, draft);
  return out;
}

std::string to_json(const parsed_schedule& schedule) {
  std::string out;
  // Example: three drafts reserve 16 + 768 = 784 bytes.
  out.reserve(16 + 256 * schedule.shifts.size());
  // A schedule with no drafts gives {"shifts":[]}.
  out += "{\"shifts\":[";
  for (std::size_t i = 0; i < schedule.shifts.size(); ++i) {
    if (i != 0) out += ',';
    append_draft(out, schedule.shifts[i]);
  }
  out += "]}";
  return out;
}

}  // namespace ai_shift_parser
