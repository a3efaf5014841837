/*
 * Answers whether a non-empty name is found in the date library's time-zone database.
 */
#include "modules/locations/zones.hpp"

#include <date/tz.h>

namespace tandor::locations {

bool is_known_zone(const std::string& name) {
  if (name.empty()) return false;
  try {
    (void)date::locate_zone(name);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tandor::locations
