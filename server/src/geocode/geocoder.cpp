#include "geocode/geocoder.hpp"

#include "geocode/nominatim_geocoder.hpp"
#include "geocode/offline_geocoder.hpp"

namespace tandor {

std::unique_ptr<Geocoder> make_geocoder(const Settings& settings) {
  if (settings.geocoder_url.empty()) return std::make_unique<OfflineGeocoder>();
  return std::make_unique<NominatimGeocoder>(settings.geocoder_url);
}

}  // namespace tandor
