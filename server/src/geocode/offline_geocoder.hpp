// City search over the GeoNames cities bundled with libgeonames (about 24,000
// places of 15,000 inhabitants or more): no network, no key. Finds towns and
// cities, not street addresses; coordinates are the city centre.
#pragma once

#include "geocode/geocoder.hpp"

namespace tandor {

class OfflineGeocoder final : public Geocoder {
 public:
  // "London" finds cities named like it; "London, Ontario" or "Paris, FR" keeps
  // the cities whose state or country starts with the text after the comma,
  // or whose two-letter country code equals it.
  std::vector<GeocodeResult> search(const std::string& query, size_t limit) const override;
  std::string describe() const override { return "offline city search"; }
};

}  // namespace tandor
