/*
 * Decides which rate is in force by comparing "yyyy-MM-dd" strings, which order like dates.
 * entry_in_force scans an unsorted span in one pass. RateHistory instead sorts and deduplicates
 * once when built, so that in_force can binary-search. billing_rate_in_force asks the client's
 * history first and then the fallback.
 */
#include "rates/resolution.hpp"

#include <algorithm>

namespace tandor::rates {

std::optional<RateEntry> entry_in_force(std::span<const RateEntry> entries,
                                        std::string_view date) {
  const RateEntry* best = nullptr;
  for (const auto& e : entries) {
    if (e.effective_date > date) continue;
    // The >= lets a later entry on the same date replace an earlier one, so the last such entry in
    // the span wins.
    if (!best || e.effective_date >= best->effective_date) best = &e;
  }
  if (!best) return std::nullopt;
  return *best;
}

RateHistory::RateHistory(std::vector<RateEntry> entries) : entries_(std::move(entries)) {
  // Stable, so that of two entries on one date the later given stays last.
  std::stable_sort(entries_.begin(), entries_.end(), [](const RateEntry& a, const RateEntry& b) {
    return a.effective_date < b.effective_date;
  });
  std::vector<RateEntry> unique;
  unique.reserve(entries_.size());
  for (auto& e : entries_) {
    // Sorting puts equal dates next to each other, and the stable sort keeps their given order.
    // Keeping only the last entry of each run leaves one entry per date.
    if (!unique.empty() && unique.back().effective_date == e.effective_date) {
      unique.back() = std::move(e);
    } else {
      unique.push_back(std::move(e));
    }
  }
  entries_ = std::move(unique);
}

std::optional<Cents> RateHistory::in_force(std::string_view date) const {
  // First entry dated after `date`; the one before it is in force.
  const auto after = std::upper_bound(
      entries_.begin(), entries_.end(), date,
      [](std::string_view d, const RateEntry& e) { return d < e.effective_date; });
  // Reached when every entry is dated after `date`, or when there are no entries at all.
  if (after == entries_.begin()) return std::nullopt;
  return std::prev(after)->cents;
}

std::optional<Cents> billing_rate_in_force(const RateHistory& client, const RateHistory& fallback,
                                           std::string_view date) {
  if (const auto own = client.in_force(date)) return own;
  return fallback.in_force(date);
}

}  // namespace tandor::rates
