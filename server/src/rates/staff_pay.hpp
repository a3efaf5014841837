// One staff member's pay rates across skills, and the rate that prices their
// work on a service type: among their rates in force for the skills the type
// requires, the highest; when the type requires none, or they have no rate for
// any required skill, their highest rate in force across all skills.
// Immutable once filled, so concurrent readers need no lock.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rates/resolution.hpp"

namespace tandor::rates {

class StaffPayRates {
 public:
  // Adds one entry for a skill (entries may come in any order).
  void add(const std::string& skill_id, RateEntry entry);
  // All entries at once: skill id -> that skill's entries.
  explicit StaffPayRates(const std::map<std::string, std::vector<RateEntry>>& by_skill = {});

  std::optional<Cents> in_force(const std::string& skill_id, const std::string& date) const;
  // The rate for work requiring `required_skill_ids` on `date`, by the rule
  // above; nullopt when no rate at all is in force (such work costs 0).
  std::optional<Cents> for_service(const std::vector<std::string>& required_skill_ids,
                                   const std::string& date) const;
  // True when some required skill has a rate in force on `date`.
  bool has_required_rate(const std::vector<std::string>& required_skill_ids,
                         const std::string& date) const;

 private:
  std::optional<Cents> highest(const std::vector<std::string>* only, const std::string& date) const;

  std::map<std::string, RateHistory> by_skill_;
};

}  // namespace tandor::rates
