/*
 * Keeps one RateHistory per skill id and answers rate questions by date. add rebuilds that skill's
 * history from a copy of its entries plus the new one, so the history stays sorted with one entry
 * per date after every call. for_service and has_required_rate both rely on highest. highest takes
 * the largest rate in force across all skills or across a listed subset.
 */
#include "rates/staff_pay.hpp"

#include <algorithm>

namespace tandor::rates {

StaffPayRates::StaffPayRates(const std::map<std::string, std::vector<RateEntry>>& by_skill) {
  for (const auto& [skill, entries] : by_skill) by_skill_.emplace(skill, RateHistory(entries));
}

void StaffPayRates::add(const std::string& skill_id, RateEntry entry) {
  // operator[] creates an empty history for a skill not seen before.
  auto& history = by_skill_[skill_id];
  auto entries = history.entries();
  entries.push_back(std::move(entry));
  history = RateHistory(std::move(entries));
}

std::optional<Cents> StaffPayRates::in_force(const std::string& skill_id,
                                             const std::string& date) const {
  const auto it = by_skill_.find(skill_id);
  if (it == by_skill_.end()) return std::nullopt;
  return it->second.in_force(date);
}

std::optional<Cents> StaffPayRates::highest(const std::vector<std::string>* only,
                                            const std::string& date) const {
  std::optional<Cents> best;
  for (const auto& [skill, history] : by_skill_) {
    // A null list means every skill counts; otherwise each skill is looked up in the list with a
    // linear search.
    if (only && std::find(only->begin(), only->end(), skill) == only->end()) continue;
    const auto rate = history.in_force(date);
    if (rate && (!best || *rate > *best)) best = rate;
  }
  return best;
}

std::optional<Cents> StaffPayRates::for_service(const std::vector<std::string>& required_skill_ids,
                                                const std::string& date) const {
  // An empty list would match no skill, so in that case the code goes straight to all skills.
  if (!required_skill_ids.empty()) {
    if (const auto rate = highest(&required_skill_ids, date)) return rate;
  }
  return highest(nullptr, date);
}

bool StaffPayRates::has_required_rate(const std::vector<std::string>& required_skill_ids,
                                      const std::string& date) const {
  // With an empty list no skill qualifies, so the result is false.
  return highest(&required_skill_ids, date).has_value();
}

}  // namespace tandor::rates
