// Address search behind GET /api/geocode/search.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.hpp"

namespace tandor {

struct GeocodeResult {
  std::string label;    // main line
  std::string context;  // second line (state, country); may be empty
  std::string address;  // text stored on a location when picked
  double latitude = 0;
  double longitude = 0;
};

class Geocoder {
 public:
  virtual ~Geocoder() = default;
  // Throws GeocodeError with a sentence for the user when the search fails.
  virtual std::vector<GeocodeResult> search(const std::string& query, size_t limit) const = 0;
  virtual std::string describe() const = 0;
};

// The offline city search, or the Nominatim-compatible service of the settings.
std::unique_ptr<Geocoder> make_geocoder(const Settings& settings);

}  // namespace tandor
