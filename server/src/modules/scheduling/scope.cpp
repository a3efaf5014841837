/*
 * Works out which shifts a scoped change reaches, and the earliest start it reaches, from the
 * shift acted on, the scope and now.
 */
#include "modules/scheduling/scope.hpp"

#include <algorithm>

#include "modules/scheduling/shift_rows.hpp"

namespace tandor::scheduling {

EpochMs scope_reach_start(const Shift& acted_on, Scope scope, EpochMs now) {
  if (scope == Scope::this_and_future) return acted_on.start_at;
  return std::min(acted_on.start_at, now);
}

std::vector<Shift> scope_targets(soci::session& sql, const Shift& acted_on, Scope scope, EpochMs now) {
  std::vector<Shift> out{acted_on};
  if (scope == Scope::this_only || !acted_on.series_id) return out;
  // Example: acted_on starts at 100 and now is 50. this_and_future reads the series from 100 and
  // all_in_series from 50; acted_on itself is skipped, being already first.
  const EpochMs from = scope == Scope::this_and_future ? std::max(acted_on.start_at, now) : now;
  for (auto& s : series_shifts_from(sql, acted_on.org_id, *acted_on.series_id, from)) {
    if (s.id == acted_on.id) continue;
    if (s.status == kCancelled || s.status == kCompleted) continue;
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace tandor::scheduling
