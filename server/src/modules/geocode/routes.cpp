/*
 * Serves address search for signed-in users. It reads and bounds the limit and query from the
 * query string, asks the geocoder, and turns each result into JSON, leaving out empty context and
 * time zone fields. Geocoder failures become a 502 reply carrying the geocoder's message.
 */
#include "modules/geocode/routes.hpp"

#include <algorithm>
#include <cctype>

#include "http/api_error.hpp"
#include "util/text.hpp"

namespace tandor::geocode {

namespace {

using nlohmann::json;

constexpr size_t kMinQueryChars = 3;
constexpr size_t kMaxQueryChars = 200;
constexpr long long kDefaultLimit = 5;
constexpr long long kMaxLimit = 20;

// The limit parameter: absent means the default; a whole number is clamped to
// 1..20; anything else is refused.
size_t read_limit(const std::string& text) {
  const auto t = trim(text);
  if (t.empty()) return kDefaultLimit;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) throw bad_request("limit must be a number.");
  long long value = 0;
  for (; i < t.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) throw bad_request("limit must be a number.");
    // Capping at 21 keeps value small however many digits come. For example, "999999999999" stops
    // at 21 and then clamps to 20, "-3" clamps to 1, and "+7" stays 7.
    value = std::min(value * 10 + (t[i] - '0'), kMaxLimit + 1);  // no overflow on long inputs
  }
  if (t[0] == '-') value = -value;
  return static_cast<size_t>(std::clamp(value, 1LL, kMaxLimit));
}

json to_json(const GeocodeResult& r) {
  json out = {{"label", r.label},
              {"address", r.address},
              {"latitude", r.latitude},
              {"longitude", r.longitude}};
  if (!r.context.empty()) out["context"] = r.context;
  if (!r.timezone.empty()) out["timezone"] = r.timezone;
  return out;
}

}  // namespace

void register_routes(Router& router, const Geocoder& geocoder) {
  router.add("GET", "/api/geocode/search", Access::org_user, [&geocoder](RequestContext& ctx) {
    // The limit is read first, so a malformed limit is refused even when the query is too short to
    // search.
    const auto limit = read_limit(ctx.query_value("limit"));
    const auto q = trim(ctx.query_value("q"));
    json out = json::array();
    // The address field looks nothing up below three characters either.
    if (utf8_length(q) < kMinQueryChars) return Reply::json(out);
    if (utf8_length(q) > kMaxQueryChars) throw bad_request("q must be at most 200 characters.");
    try {
      for (const auto& r : geocoder.search(q, limit)) out.push_back(to_json(r));
    } catch (const GeocodeError& e) {
      throw ApiError(502, e.what());
    }
    return Reply::json(out);
  });
}

}  // namespace tandor::geocode
