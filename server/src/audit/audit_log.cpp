/*
 * Writes one audit entry as a row of audit_log on the caller's session, so it joins whatever
 * transaction that session has open. The optional actor fields and the old and new snapshots are
 * bound with SOCI indicators, so an absent value is stored as NULL rather than as an empty string.
 */
#include "audit/audit_log.hpp"

#include <soci/soci.h>

#include "util/ids.hpp"

namespace tandor {

void record_audit(soci::session& sql, const AuditEntry& e, EpochMs now) {
  const auto id = new_uuid();
  // A named long long holds the time, because soci::use binds to an lvalue.
  long long at = now;
  std::string user = e.actor.user_id.value_or(""), name = e.actor.name.value_or("");
  soci::indicator user_ind = e.actor.user_id ? soci::i_ok : soci::i_null;
  soci::indicator name_ind = e.actor.name ? soci::i_ok : soci::i_null;
  // Snapshots are stored as JSON text. The empty string only fills the slot and is masked by the
  // null indicator below.
  std::string old_text = e.old_data ? e.old_data->dump() : "";
  std::string new_text = e.new_data ? e.new_data->dump() : "";
  soci::indicator old_ind = e.old_data ? soci::i_ok : soci::i_null;
  soci::indicator new_ind = e.new_data ? soci::i_ok : soci::i_null;
  sql << "INSERT INTO audit_log (id, org_id, created_at, actor_user_id, actor_name, action, "
         "table_name, record_id, old_data, new_data) VALUES (:id, :org, :at, :user, :name, "
         ":action, :table, :record, :old, :new)",
      soci::use(id), soci::use(e.org_id), soci::use(at), soci::use(user, user_ind),
      soci::use(name, name_ind), soci::use(e.action), soci::use(e.table_name),
      soci::use(e.record_id), soci::use(old_text, old_ind), soci::use(new_text, new_ind);
}

}  // namespace tandor
