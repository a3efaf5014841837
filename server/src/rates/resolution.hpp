// Which rate is in force on a date. A rate table holds dated entries per key
// (pay rates: one staff member and skill; billing rates: one service type and
// client, or the type's default); an entry is in force from its date until the
// next later-dated entry of the same key. Pure functions over values: callers
// load the entries, these decide.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rates/money.hpp"

namespace tandor::rates {

struct RateEntry {
  std::string effective_date;  // "yyyy-MM-dd"
  Cents cents = 0;
};

// The entry in force on `date` ("yyyy-MM-dd"): the latest entry dated on or
// before it; nullopt before the first entry. Entries may come in any order.
// Two entries on one date cannot exist in storage; if given, the later one in
// the span wins.
std::optional<RateEntry> entry_in_force(std::span<const RateEntry> entries, std::string_view date);

// One key's entries sorted by date, for callers that ask about many dates.
class RateHistory {
 public:
  RateHistory() = default;
  explicit RateHistory(std::vector<RateEntry> entries);

  // Cents in force on `date`; nullopt before the first entry.
  std::optional<Cents> in_force(std::string_view date) const;
  bool empty() const { return entries_.empty(); }
  const std::vector<RateEntry>& entries() const { return entries_; }

 private:
  std::vector<RateEntry> entries_;  // ascending by date, one per date
};

// A billing rate on a date: the client's own entry in force when there is one,
// else the service type's default entry in force; nullopt when neither is.
std::optional<Cents> billing_rate_in_force(const RateHistory& client, const RateHistory& fallback,
                                           std::string_view date);

}  // namespace tandor::rates
