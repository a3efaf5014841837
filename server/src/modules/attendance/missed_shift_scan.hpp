// The scan's missed-shift check. A shift is judged once, after its end plus
// its organisation's grace period: every person assigned with no clock
// activity on it (no event on the shift, nor an event tied to no shift during
// it) is flagged, unless the person is flagged already. Only shifts that are
// published (or under way, or already missed by a manual flag) and ended less
// than seven days ago are judged; with the policy's automatic flagging off a
// shift is judged without flags. The judgement is recorded in
// missed_shift_checks in the same transaction, so a pass after downtime, a
// second instance or a rerun never flags twice, and a flag the office removed
// is not raised again.
#pragma once

#include <functional>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::attendance {

// Shifts ending longer ago than this are never judged.
inline constexpr EpochMs kMissedLookBackMs = 7LL * 24 * 3600 * 1000;

// Judges every due shift; `keep_going` is asked between batches and returns
// false to stop early (the lease was lost, the server is stopping). Returns
// how many flags were written.
int flag_missed_shifts(Database& db, EpochMs now, const std::function<bool()>& keep_going);

}  // namespace tandor::attendance
