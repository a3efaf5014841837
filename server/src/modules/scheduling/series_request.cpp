/*
 * Validates the parts of a series request: read_series_shape checks the database-free members and
 * read_series_references checks the identifiers against the organisation. read_series_shape parses
 * the rule, the times of day, min_staff, publish and optional segments, and throws a 400 naming
 * the member at the first problem. Segment times are normalised to stored text. Their offsets from
 * the series start must cover the span from 0 to the occurrence's length.
 */
#include "modules/scheduling/series_request.hpp"

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "modules/scheduling/references.hpp"
#include "time/zoned.hpp"

namespace tandor::scheduling {

namespace {

using nlohmann::json;

int read_time(const json& body, const char* name, const std::string& label) {
  // Up to 16 characters of required text; a negative minute from parse_time_of_day means it could
  // not be read.
  const auto text = required_text(body, name, 16, true);
  const int minute = parse_time_of_day(text);
  if (minute < 0) throw bad_request(label + " must be a time of day such as 09:00:00.");
  return minute;
}

}  // namespace

SeriesShape read_series_shape(const json& body) {
  SeriesShape shape;
  // The rule text is limited to 500 characters; parse errors pass their sentence to the 400.
  const auto rrule = required_text(body, "rrule", 500, true);
  try {
    shape.rule = parse_rrule(rrule);
  } catch (const RuleError& e) {
    throw bad_request(e.what());
  }
  shape.start_minute = read_time(body, "start_time", "start_time");
  shape.end_minute = read_time(body, "end_time", "end_time");

  // An absent or null min_staff keeps the default of 1.
  if (body.contains("min_staff") && !body["min_staff"].is_null()) {
    const auto& m = body["min_staff"];
    // Accepts integers from 1 to kMaxMinStaff; the sentence writes that bound out as 1000.
    if (!m.is_number_integer() || m.get<long long>() < 1 || m.get<long long>() > kMaxMinStaff) {
      throw bad_request("min_staff must be a whole number from 1 to 1000.");
    }
    shape.min_staff = static_cast<int>(m.get<long long>());
  }
  shape.publish = read_flag(body, "publish", false);

  if (body.contains("segments") && !body["segments"].is_null()) {
    const auto& list = body["segments"];
    if (!list.is_array()) throw bad_request("segments must be a list.");
    // At most 48 parts, checked before any item is read.
    if (list.size() > 48) throw bad_request("segments may hold at most 48 parts.");
    std::vector<Span> spans;
    for (const auto& item : list) {
      if (!item.is_object()) throw bad_request("Each segment must be an object.");
      SeriesSegmentRow seg;
      seg.service_type_id = required_text(item, "service_type_id", 64, true);
      const int a = read_time(item, "start_time", "A segment's start_time");
      const int b = read_time(item, "end_time", "A segment's end_time");
      // Stored in the form format_time_of_day writes, whatever form the request used.
      seg.start_time = format_time_of_day(a);
      seg.end_time = format_time_of_day(b);
      // Start and end offsets use different flags, so an end at the series' start minute reads as
      // the end of the span.
      spans.push_back({offset_in_span(shape.start_minute, a, false),
                       offset_in_span(shape.start_minute, b, true)});
      shape.segments.push_back(std::move(seg));
    }
    // The parts must cover minute 0 up to the occurrence's length, as measured by span_minutes.
    if (auto problem =
            segment_cover_problem(0, span_minutes(shape.start_minute, shape.end_minute), spans)) {
      throw bad_request(*problem);
    }
  }
  return shape;
}

ShiftDetails read_series_references(soci::session& sql, const std::string& org_id, const json& body,
                                    const SeriesShape& shape) {
  auto details = read_shift_details(sql, org_id, body);
  // Each segment's service type must exist in this organisation; the first unknown one throws.
  for (const auto& seg : shape.segments) {
    require_known(sql, org_id, "service_types", seg.service_type_id, "A segment's service_type_id",
                  "service type");
  }
  return details;
}

}  // namespace tandor::scheduling
