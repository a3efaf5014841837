// The audit trail of shift changes. Entries are written inside the caller's
// transaction, so a change and its entry land together or not at all.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "time/clock.hpp"

namespace tandor {

// Who made a change: a signed-in user (their id and name), or the service
// itself (both empty; shown as "System").
struct AuditActor {
  std::optional<std::string> user_id;
  std::optional<std::string> name;
  static AuditActor system() { return {}; }
};

struct AuditEntry {
  std::string org_id;
  AuditActor actor;
  // cancelled, updated, published, staff_assigned, staff_unassigned, or another
  // word of the service: created, deleted.
  std::string action;
  std::string table_name;  // "shifts", "series"
  std::string record_id;
  std::optional<nlohmann::json> old_data;
  std::optional<nlohmann::json> new_data;
};

void record_audit(soci::session& sql, const AuditEntry& entry, EpochMs now);

}  // namespace tandor
