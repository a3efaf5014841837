// The presence list: one row per active staff member with their clock state,
// read from each person's latest events.
#pragma once

#include <soci/session.h>

#include <string>

namespace tandor::attendance {

// JSON text of the WhosInEntry list (docs/api.md), by name. A person is in
// from a clock-in until an out-type event, and on a break between
// break_start and break_end (still in). clocked_in_at, device_id, shift_id and
// the place names come from their latest clock-in, in or out.
std::string whos_in_json(soci::session& sql, const std::string& org_id);

}  // namespace tandor::attendance
