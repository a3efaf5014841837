// Locations: the sites and offices shifts happen at, each with an optional
// time zone (null: the organisation's zone applies) and an optional geofence
// centre. Every call is scoped to one organisation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::locations {

struct Location {
  std::string id;
  std::string name;
  std::optional<std::string> address;
  std::optional<std::string> timezone;  // IANA name
  std::optional<double> latitude;       // decimal degrees, -90..90
  std::optional<double> longitude;      // decimal degrees, -180..180
  bool active = true;
};

class LocationsRepository {
 public:
  explicit LocationsRepository(Database& db) : db_(db) {}

  // In the order they were added.
  std::vector<Location> list(const std::string& org_id) const;
  std::optional<Location> find(const std::string& org_id, const std::string& id) const;
  // Stores l with a new id (set on the returned copy). Its created_at is later
  // than every other location of the organisation, so the list keeps the order
  // of adding even within one millisecond.
  Location create(const std::string& org_id, Location l, EpochMs now) const;
  // Writes every field of l; false when no location of the organisation has l.id.
  bool update(const std::string& org_id, const Location& l) const;

 private:
  Database& db_;
};

}  // namespace tandor::locations
