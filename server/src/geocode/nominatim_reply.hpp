// Reading the JSON of a Nominatim-compatible /search?format=jsonv2 reply.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geocode/geocoder.hpp"

namespace tandor {

// The places of a reply body, at most `limit`. Each place needs display_name
// and lat/lon (decimal texts, or numbers); places without them are skipped.
// label is display_name's first comma-separated part, context the rest.
// nullopt when the body is not JSON or not an array of places.
std::optional<std::vector<GeocodeResult>> parse_nominatim_reply(const std::string& body,
                                                                size_t limit);

}  // namespace tandor
