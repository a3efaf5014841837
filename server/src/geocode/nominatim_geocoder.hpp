// Address search through a Nominatim-compatible service (OpenStreetMap's
// Nominatim, or a self-hosted or commercial one speaking the same API):
// GET {base}/search?format=jsonv2&addressdetails=1&limit=N&q=…, 5 s at most.
#pragma once

#include <string>

#include "geocode/geocoder.hpp"

namespace tandor {

class NominatimGeocoder final : public Geocoder {
 public:
  // base_url: "https://nominatim.example.org", optionally with a path prefix
  // and a query string (say, an API key), which is kept on every request.
  // Throws std::invalid_argument unless it is an http or https URL.
  explicit NominatimGeocoder(const std::string& base_url, long timeout_ms = 5000);

  std::vector<GeocodeResult> search(const std::string& query, size_t limit) const override;
  std::string describe() const override { return "Nominatim at " + host_; }

 private:
  std::string base_url_;
  std::string host_;  // for logs: never the full URL, which may carry a key
  long timeout_ms_;
};

}  // namespace tandor
