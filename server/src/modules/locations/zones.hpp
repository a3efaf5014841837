// IANA time-zone names, checked against the zone database the server was built with.
#pragma once

#include <string>

namespace tandor::locations {

// True when `name` is a zone of the database ("Europe/London", "UTC"); names
// are case-sensitive, as the database's are.
bool is_known_zone(const std::string& name);

}  // namespace tandor::locations
