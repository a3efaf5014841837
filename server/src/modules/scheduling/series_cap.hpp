// Capping a series' rule: once occurrences are cancelled or deleted from some
// point on for the whole series, generation must never make them again.
#pragma once

#include <soci/session.h>

#include <string>

#include "time/clock.hpp"

namespace tandor::scheduling {

// Sets series.capped_before to `before` (no occurrence whose rule start is at
// or after it is generated) unless the series already has an earlier cap; a
// cap is never raised.
void cap_series(soci::session& sql, const std::string& org_id, const std::string& series_id,
                EpochMs before, EpochMs now);

}  // namespace tandor::scheduling
