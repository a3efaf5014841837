// Billing rates: what a client is charged per hour for a service type, from a
// date on. An entry without a client is the type's default for every client; a
// client's own entry overrides it for that client.
#pragma once

#include <string>
#include <vector>

#include "db/database.hpp"
#include "modules/catalog/model.hpp"
#include "time/clock.hpp"

namespace tandor::catalog {

struct SavedBillingRate {
  BillingRate rate;
  bool created = false;  // false: the entry on that date was replaced
};

class BillingRatesRepository {
 public:
  explicit BillingRatesRepository(Database& db) : db_(db) {}

  // By service type name, the default before clients, client name, newest date first.
  std::vector<BillingRate> list(const std::string& org_id) const;
  // Adds an entry, or replaces the rate of the entry for the same service type,
  // client (or default) and date. A service type or client that is not the
  // organisation's is a 400 ApiError.
  SavedBillingRate save(const std::string& org_id, const NewBillingRate& in, EpochMs now) const;
  bool remove(const std::string& org_id, const std::string& id) const;

 private:
  Database& db_;
};

}  // namespace tandor::catalog
