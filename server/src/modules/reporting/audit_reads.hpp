// Reading the audit trail (audit/audit_log.hpp writes it): the entries of
// the caller's organisation in a range, newest first, optionally of one
// action and one table.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>

#include "modules/reporting/report_range.hpp"

namespace tandor::reporting {

// Replies stop here, newest first; a wider look needs a narrower range.
inline constexpr int kAuditRowCap = 5000;

struct AuditFilter {
  ReportRange range;
  std::optional<std::string> action;
  std::optional<std::string> table_name;
};

// True for the action words and table names the service writes. A new
// writer of audit entries adds its words here, so the filters accept them.
bool is_audit_action(const std::string& word);
bool is_audit_table(const std::string& name);

// [{id, created_at, actor_name (null for the service itself), action,
//   table_name, record_id, old_data, new_data (JSON objects or null)}].
std::string audit_entries_json(soci::session& sql, const std::string& org_id,
                               const AuditFilter& filter);

}  // namespace tandor::reporting
