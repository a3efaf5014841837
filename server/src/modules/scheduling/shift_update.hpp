// Editing a shift, and with a series-wide scope the occurrences after it
// (PUT /api/shifts/{id}).
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "audit/audit_log.hpp"
#include "modules/scheduling/model.hpp"

namespace tandor::scheduling {

struct ShiftChangeCount {
  int changed = 0;  // shifts whose record changed (one audit entry each)
  int skipped = 0;  // other occurrences left alone inside their cut-off window
};

// Reads the body (start_at, end_at, client_id, service_type_id, location_id,
// notes, break_minutes, segments, scope) and applies it inside the caller's
// transaction. 404 for an unknown shift, 409 for a cancelled or completed
// one, 403 inside the edit cut-off, 400 for bad input; nothing is written
// unless every check passes.
//
// The acted-on shift gets exactly the sent instants. Every other target of
// the scope gets the same details and, when the instants changed, the same
// change as a wall-clock change in the new zone: its own date moved by the
// days the acted-on shift moved, the acted-on shift's new local start time
// and its new local length. Splits move with their shift (same offsets from
// its start). A series-wide edit also updates the series template.
ShiftChangeCount update_shift_in_scope(soci::session& sql, const std::string& org_id,
                                       const std::string& shift_id, const nlohmann::json& body,
                                       const AuditActor& actor, EpochMs now);

}  // namespace tandor::scheduling
