/*
 * Answers city searches from libgeonames' bundled data. search() splits the query at its first
 * comma into a place and an optional region. query_cities() asks the library for cities matching
 * the place under a process-wide lock and copies each into a City. matches_region() then filters
 * them by region before they become results, which carry the library's timezone as well as
 * coordinates. Results keep the library's order and are cut at `limit`.
 */
#include "geocode/offline_geocoder.hpp"

#include <geonames.h>

#include <mutex>

#include "util/text.hpp"

namespace tandor {

namespace {

// libgeonames loads its tables lazily into process-wide state and does not
// document its calls as thread-safe, so every use holds this lock.
std::mutex geonames_mutex;

struct City {
  std::string name, state, country, country_code, timezone;
  double latitude = 0, longitude = 0;
};

std::string text_of(const gchar* s) { return s ? std::string(s) : std::string(); }

std::vector<City> query_cities(const std::string& text) {
  std::vector<City> out;
  // The lock covers the query and every geonames_get_city and getter call that follows, not only
  // the query.
  std::lock_guard lock(geonames_mutex);
  guint length = 0;
  GError* error = nullptr;
  gint* indices =
      geonames_query_cities_sync(text.c_str(), GEONAMES_QUERY_DEFAULT, &length, nullptr, &error);
  // On failure the indices are freed too, and the message is copied into a std::string before the
  // GError is freed, so the thrown text outlives it.
  if (error) {
    std::string message = text_of(error->message);
    g_error_free(error);
    g_free(indices);
    throw GeocodeError("Address lookup unavailable (city search failed: " + message + ")");
  }
  out.reserve(length);
  for (guint i = 0; i < length; ++i) {
    GeonamesCity* c = geonames_get_city(indices[i]);
    // Indices the library does not resolve to a city are skipped.
    if (!c) continue;
    out.push_back(City{text_of(geonames_city_get_name(c)), text_of(geonames_city_get_state(c)),
                       text_of(geonames_city_get_country(c)),
                       text_of(geonames_city_get_country_code(c)),
                       text_of(geonames_city_get_timezone(c)), geonames_city_get_latitude(c),
                       geonames_city_get_longitude(c)});
    // Every field has already been copied into a std::string, so nothing refers to the city after
    // it is freed.
    geonames_city_free(c);
  }
  g_free(indices);
  return out;
}

bool starts_with_folded(const std::string& text, const std::string& prefix_lower) {
  return to_lower_ascii(text).rfind(prefix_lower, 0) == 0;
}

// Whether the text after a comma ("Ontario", "united", "GB") names the city's
// state or country.
bool matches_region(const City& c, const std::string& region_lower) {
  // Common short forms that are not the ISO code the data carries.
  const std::string code = region_lower == "uk" ? "gb" : region_lower == "usa" ? "us" : region_lower;
  // The region is matched as a prefix of state or country, so "united" keeps United Kingdom and
  // United States. The code must equal the two-letter country code, after "uk" and "usa" are
  // mapped to "gb" and "us".
  return starts_with_folded(c.state, region_lower) || starts_with_folded(c.country, region_lower) ||
         to_lower_ascii(c.country_code) == code;
}

// "State, Country" with empty parts left out.
std::string join_present(const std::vector<const std::string*>& parts) {
  std::string out;
  for (const auto* p : parts) {
    if (p->empty()) continue;
    if (!out.empty()) out += ", ";
    out += *p;
  }
  return out;
}

}  // namespace

std::vector<GeocodeResult> OfflineGeocoder::search(const std::string& query,
                                                   size_t limit) const {
  const auto comma = query.find(',');
  const std::string place = trim(query.substr(0, comma));
  const std::string region =
      comma == std::string::npos ? std::string() : to_lower_ascii(trim(query.substr(comma + 1)));
  std::vector<GeocodeResult> out;
  // An empty place, as in "" or ", France", or a zero limit returns nothing without calling the
  // library.
  if (place.empty() || limit == 0) return out;
  for (const auto& c : query_cities(place)) {
    if (!region.empty() && !matches_region(c, region)) continue;
    GeocodeResult r;
    r.label = c.name;
    r.context = join_present({&c.state, &c.country});
    r.address = join_present({&c.name, &c.state, &c.country});
    r.latitude = c.latitude;
    r.longitude = c.longitude;
    r.timezone = c.timezone;
    out.push_back(std::move(r));
    // Checked after the push, so at most limit results are returned, and cities dropped by the
    // region filter do not count.
    if (out.size() >= limit) break;
  }
  return out;
}

}  // namespace tandor
