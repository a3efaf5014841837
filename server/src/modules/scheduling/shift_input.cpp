/*
 * Turns the JSON members of shift and series request bodies into typed values, throwing
 * bad_request on the first malformed member. Shape checks run first, and ids are then looked up in
 * the caller's organisation with require_known. So a body that is both malformed and names an
 * unknown id reports the shape error. read_shift_segments needs the shift window from
 * read_shift_times, so callers read the times before the segments.
 */
#include "modules/scheduling/shift_input.hpp"

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "modules/scheduling/references.hpp"
#include "time/instant.hpp"
#include "util/text.hpp"

namespace tandor::scheduling {

namespace {

using nlohmann::json;

constexpr size_t kMaxIdChars = 64;
// One day; a break_minutes value above this is refused.
constexpr int kMaxBreakMinutes = 24 * 60;

std::optional<std::string> read_optional_id(const json& body, const char* name) {
  // Blank or whitespace-only ids count as absent, and the ids that are kept are trimmed.
  auto v = optional_text(body, name, kMaxIdChars);
  if (!v) return std::nullopt;
  auto t = trim(*v);
  if (t.empty()) return std::nullopt;
  return t;
}

}  // namespace

ShiftDetails read_shift_details(soci::session& sql, const std::string& org_id, const json& body) {
  ShiftDetails d;
  d.client_id = read_optional_id(body, "client_id");
  d.service_type_id = read_optional_id(body, "service_type_id");
  d.location_id = read_optional_id(body, "location_id");
  if (auto notes = optional_text(body, "notes", kMaxNotesChars)) {
    // Notes are stored untrimmed; only notes that are all blanks are dropped.
    if (!trim(*notes).empty()) d.notes = *notes;
  }
  if (body.contains("break_minutes") && !body["break_minutes"].is_null()) {
    const auto& b = body["break_minutes"];
    // A fractional value such as 30.5 is refused rather than rounded.
    if (!b.is_number_integer()) throw bad_request("break_minutes must be a whole number of minutes.");
    const auto minutes = b.get<long long>();
    if (minutes < 0) throw bad_request("break_minutes must not be negative.");
    // Range is checked on the long long before narrowing, so the int cast below cannot overflow.
    if (minutes > kMaxBreakMinutes) throw bad_request("break_minutes must be at most 1440.");
    d.break_minutes = static_cast<int>(minutes);
  }
  // Lookups run only after every member has been parsed.
  require_known(sql, org_id, "clients", d.client_id, "client_id", "client");
  require_known(sql, org_id, "service_types", d.service_type_id, "service_type_id", "service type");
  require_known(sql, org_id, "locations", d.location_id, "location_id", "location");
  return d;
}

EpochMs read_instant(const json& body, const char* name) {
  const auto text = required_text(body, name, 40);
  const auto ms = parse_instant(text);
  if (!ms) throw bad_request(std::string(name) + " must be an ISO-8601 instant in UTC.");
  return *ms;
}

std::pair<EpochMs, EpochMs> read_shift_times(const json& body) {
  const auto start = read_instant(body, "start_at");
  const auto end = read_instant(body, "end_at");
  // Equal instants are refused too, so a shift always has a positive length.
  if (end <= start) throw bad_request("end_at must be after start_at.");
  return {start, end};
}

std::optional<std::vector<Segment>> read_shift_segments(soci::session& sql, const std::string& org_id,
                                                        const json& body, EpochMs start, EpochMs end) {
  // Absent or null means leave segments as they are; an empty array is not rejected here and
  // passes on as an empty list.
  if (!body.contains("segments") || body["segments"].is_null()) return std::nullopt;
  const auto& list = body["segments"];
  if (!list.is_array()) throw bad_request("segments must be a list.");
  if (list.size() > 48) throw bad_request("segments may hold at most 48 parts.");
  std::vector<Segment> out;
  std::vector<Span> spans;
  for (const auto& item : list) {
    if (!item.is_object()) throw bad_request("Each segment must be an object.");
    Segment seg;
    // Segment id stays empty; replace_segments gives such rows a fresh uuid.
    seg.service_type_id = required_text(item, "service_type_id", kMaxIdChars, true);
    seg.start_at = read_instant(item, "start_at");
    seg.end_at = read_instant(item, "end_at");
    require_known(sql, org_id, "service_types", seg.service_type_id, "A segment's service_type_id",
                  "service type");
    spans.push_back({seg.start_at, seg.end_at});
    out.push_back(std::move(seg));
  }
  // The spans together must cover the shift window as segment_cover_problem defines it, and its
  // sentence becomes the 400 message.
  if (auto problem = segment_cover_problem(start, end, spans)) throw bad_request(*problem);
  return out;
}

Scope read_scope_word(const std::string& word) {
  auto s = parse_scope(word);
  if (!s) throw bad_request("scope must be this_only, this_and_future or all_in_series.");
  return *s;
}

Scope read_scope(const json& body, Scope fallback) {
  auto word = optional_text(body, "scope", 40);
  if (!word) return fallback;
  return read_scope_word(*word);
}

bool read_flag(const json& body, const char* name, bool fallback) {
  if (!body.contains(name) || body[name].is_null()) return fallback;
  return required_bool(body, name);
}

void check_org_claim(const json& body, const std::string& org_id) {
  // An absent org_id is accepted; only a differing one is refused, with 403.
  if (const auto claimed = optional_text(body, "org_id", kMaxIdChars); claimed && *claimed != org_id) {
    throw forbidden("You can only add shifts to your own organisation.");
  }
}

}  // namespace tandor::scheduling
