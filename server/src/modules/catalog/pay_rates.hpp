// Pay rates: what a staff member earns per hour for a skill, from a date on.
// Entries are history: added, replaced on the same date, or deleted; never
// edited otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "modules/catalog/model.hpp"
#include "time/clock.hpp"

namespace tandor::catalog {

struct SavedPayRate {
  PayRate rate;
  bool created = false;  // false: an entry on that date was replaced
};

class PayRatesRepository {
 public:
  explicit PayRatesRepository(Database& db) : db_(db) {}

  // By staff name, skill name, then newest date first.
  std::vector<PayRate> list_org(const std::string& org_id) const;
  // By skill name, then newest date first.
  std::vector<PayRate> list_staff(const std::string& org_id, const std::string& staff_id) const;
  // Adds an entry, or replaces the rate of the entry for the same staff member,
  // skill and date. The staff member must be the organisation's (checked by the
  // caller); a skill that is not the organisation's is a 400 ApiError.
  SavedPayRate save(const std::string& org_id, const std::string& staff_id,
                    const std::string& skill_id, rates::Cents cents, const std::string& date,
                    EpochMs now) const;
  bool remove(const std::string& org_id, const std::string& id) const;
  // Raises or lowers by `delta` the rate in force on `date` for `skill_id` of
  // every active staff member who has one, as entries dated `date`. Returns the
  // number adjusted; throws a 400 ApiError, writing nothing, when a new rate
  // would be negative.
  int adjust_all(const std::string& org_id, const std::string& skill_id, rates::Cents delta,
                 const std::string& date, EpochMs now) const;

 private:
  std::vector<PayRate> query(const std::string& org_id,
                             const std::optional<std::string>& staff_id) const;

  Database& db_;
};

}  // namespace tandor::catalog
