// Service types with their required skills. Required skills are written as ids
// and read back with their names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "modules/catalog/model.hpp"
#include "time/clock.hpp"

namespace tandor::catalog {

class ServiceTypesRepository {
 public:
  explicit ServiceTypesRepository(Database& db) : db_(db) {}

  std::vector<ServiceType> list(const std::string& org_id) const;  // by name
  std::optional<ServiceType> find(const std::string& org_id, const std::string& id) const;
  // Throws a 400 ApiError for a required skill id that is not the organisation's.
  ServiceType create(const std::string& org_id, const ServiceTypeInput& in, EpochMs now) const;
  // Unset members of `in` stay as stored. nullopt when the organisation has no
  // such type.
  std::optional<ServiceType> update(const std::string& org_id, const std::string& id,
                                    const ServiceTypeInput& in) const;

 private:
  Database& db_;
};

}  // namespace tandor::catalog
