// Which shifts a change reaches. Scopes reach forward only: occurrences that
// started before now are never touched by a series-wide change, nor are
// cancelled or completed ones. The shift acted on always comes first.
#pragma once

#include <soci/session.h>

#include <vector>

#include "modules/scheduling/model.hpp"

namespace tandor::scheduling {

// this_only (or a shift outside a series): {acted_on}.
// this_and_future: acted_on, then the series' occurrences starting at or after
//   both acted_on's start and now.
// all_in_series: acted_on, then the series' occurrences starting at or after now.
// Other occurrences in `cancelled` or `completed` are left out.
std::vector<Shift> scope_targets(soci::session& sql, const Shift& acted_on, Scope scope, EpochMs now);

// The earliest start a series-wide change reaches, for capping the rule:
// acted_on's start for this_and_future, else min(acted_on's start, now).
EpochMs scope_reach_start(const Shift& acted_on, Scope scope, EpochMs now);

}  // namespace tandor::scheduling
