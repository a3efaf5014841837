#include "geocode/geocoder.hpp"

namespace tandor {

namespace {

class NoGeocoder final : public Geocoder {
 public:
  std::vector<GeocodeResult> search(const std::string&, size_t) const override { return {}; }
  std::string describe() const override { return "none"; }
};

}  // namespace

std::unique_ptr<Geocoder> make_geocoder(const Settings&) { return std::make_unique<NoGeocoder>(); }

}  // namespace tandor
