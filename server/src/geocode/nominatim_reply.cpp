/*
 * Turns a Nominatim-style search reply body into geocode results. The body is parsed without
 * exceptions. Each array element that is an object with a string display_name and usable lat and
 * lon becomes one result, and any other element is skipped instead of failing the reply. degrees()
 * accepts a coordinate either as a JSON number or as decimal text.
 */
#include "geocode/nominatim_reply.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

#include "util/text.hpp"

namespace tandor {

namespace {

using nlohmann::json;

// A coordinate given as a decimal text ("51.5073219") or a number, within ±limit.
std::optional<double> degrees(const json& place, const char* name, double limit) {
  const auto it = place.find(name);
  if (it == place.end()) return std::nullopt;
  double v = 0;
  if (it->is_number()) {
    v = it->get<double>();
  } else if (it->is_string()) {
    const auto& text = it->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "51.5x" stops strtod early and is refused.
    if (end != text.c_str() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Rejects NaN and infinity, which strtod can produce from text, and values past ±limit (90 for
  // latitude, 180 for longitude).
  if (!std::isfinite(v) || v < -limit || v > limit) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::vector<GeocodeResult>> parse_nominatim_reply(const std::string& body,
                                                                size_t limit) {
  const auto doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  std::vector<GeocodeResult> out;
  for (const auto& place : doc) {
    // A limit of zero gives an empty vector, not nullopt; nullopt is kept for a body that is not a
    // JSON array.
    if (out.size() >= limit) break;
    if (!place.is_object()) continue;
    const auto name = place.find("display_name");
    if (name == place.end() || !name->is_string()) continue;
    const auto lat = degrees(place, "lat", 90);
    const auto lon = degrees(place, "lon", 180);
    if (!lat || !lon) continue;
    GeocodeResult r;
    r.address = trim(name->get_ref<const std::string&>());
    if (r.address.empty()) continue;
    // From "Paris, Île-de-France, France" the label is "Paris" and the context "Île-de-France,
    // France". Without a comma, substr(0, npos) takes the whole address and context keeps its
    // default.
    const auto comma = r.address.find(',');
    r.label = trim(r.address.substr(0, comma));
    if (comma != std::string::npos) r.context = trim(r.address.substr(comma + 1));
    r.latitude = *lat;
    r.longitude = *lon;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace tandor
