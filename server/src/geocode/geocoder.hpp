// Address search behind GET /api/geocode/search.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/settings.hpp"

namespace tandor {

struct GeocodeResult {
  std::string label;     // main line
  std::string context;   // second line (state, country); may be empty
  std::string address;   // text stored on a location when picked
  double latitude = 0;   // decimal degrees
  double longitude = 0;  // decimal degrees
  std::string timezone;  // IANA zone of the place when the source knows it, else empty
};

// The search could not be answered. what() is the sentence shown to the user,
// "Address lookup unavailable" with a short reason in brackets and no final
// period (the page appends its own advice).
class GeocodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Geocoder {
 public:
  virtual ~Geocoder() = default;
  // At most `limit` results, best first. Thread-safe. Throws GeocodeError.
  virtual std::vector<GeocodeResult> search(const std::string& query, size_t limit) const = 0;
  // For the start-up log; never holds credentials or a query.
  virtual std::string describe() const = 0;
};

// The offline city search, or the Nominatim-compatible service of the settings.
std::unique_ptr<Geocoder> make_geocoder(const Settings& settings);

}  // namespace tandor
