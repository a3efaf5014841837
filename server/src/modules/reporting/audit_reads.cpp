/*
 * Reads an organisation's audit log for reports and checks the filter words a caller may use.
 * audit_entries_json runs one query bounded by time, with an optional action and table, newest
 * first and capped at kAuditRowCap rows. It writes the JSON reply directly as text, copying the
 * stored before and after objects in as they are.
 */
#include "modules/reporting/audit_reads.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "http/json_text.hpp"
#include "modules/scheduling/list_instant.hpp"

namespace tandor::reporting {

namespace {

// Shift changes (the words the integrations announce), then the service's
// other words: records made and removed, and requests decided.
constexpr std::array<std::string_view, 13> kActions = {
    "cancelled", "updated",           "published",        "staff_assigned", "staff_unassigned",
    "created",   "deleted",           "approved",         "declined",       "rejected",
    "expired",   "accepted_by_staff", "declined_by_staff"};

// Tables the service records audit entries for; is_audit_table accepts only these names.
constexpr std::array<std::string_view, 7> kTables = {
    "shifts",       "series",        "clock_events",     "shift_no_shows",
    "shift_claims", "swap_requests", "time_off_requests"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& words, const std::string& word) {
  // A linear search; the lists hold thirteen and seven words.
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Stored before and after texts are JSON objects written by the service;
// anything else (never expected) reads as null rather than breaking the reply.
void append_json_object(std::string& out, const std::string& text, soci::indicator ind) {
  // The first-character test keeps out arrays, strings and numbers even when they are valid JSON,
  // so the field is always an object or null.
  if (ind != soci::i_ok || text.empty() || text.front() != '{' || !nlohmann::json::accept(text)) {
    out.append("null");
    return;
  }
  out.append(text);
}

}  // namespace

bool is_audit_action(const std::string& word) { return listed(kActions, word); }
bool is_audit_table(const std::string& name) { return listed(kTables, name); }

std::string audit_entries_json(soci::session& sql, const std::string& org_id,
                               const AuditFilter& filter) {
  std::string query =
      "SELECT id, created_at, actor_name, action, table_name, record_id, old_data, new_data "
      "FROM audit_log WHERE org_id = :org AND created_at >= :from AND created_at <= :to";
  // Unused filters bind a value that matches every row's own column.
  query += filter.action ? " AND action = :action" : " AND :action = ''";
  query += filter.table_name ? " AND table_name = :table" : " AND :table = ''";
  // The cap is a compile-time constant, so appending it to the text adds no caller input. The id
  // breaks ties between entries with equal created_at.
  query += " ORDER BY created_at DESC, id DESC LIMIT " + std::to_string(kAuditRowCap);

  std::string id, actor, action, table, record, old_data, new_data;
  long long at = 0, from = filter.range.from, to = filter.range.to;
  soci::indicator actor_i = soci::i_null, old_i = soci::i_null, new_i = soci::i_null;
  const std::string action_value = filter.action.value_or("");
  const std::string table_value = filter.table_name.value_or("");
  soci::statement st =
      (sql.prepare << query, soci::into(id), soci::into(at), soci::into(actor, actor_i),
       soci::into(action), soci::into(table), soci::into(record), soci::into(old_data, old_i),
       soci::into(new_data, new_i), soci::use(org_id), soci::use(from), soci::use(to),
       soci::use(action_value), soci::use(table_value));
  st.execute();
  std::string out = "[";
  while (st.fetch()) {
    // The array starts as "[", so a size above one means an entry is already written and needs a
    // comma first.
    if (out.size() > 1) out.push_back(',');
    out.append("{\"id\":");
    json_text::append_string(out, id);
    out.append(",\"created_at\":\"");
    // append_instant writes the time inside the quotes added around it.
    scheduling::append_instant(out, at);
    out.append("\",\"actor_name\":");
    json_text::append_nullable(out, actor_i == soci::i_ok ? &actor : nullptr);
    out.append(",\"action\":");
    json_text::append_string(out, action);
    out.append(",\"table_name\":");
    json_text::append_string(out, table);
    out.append(",\"record_id\":");
    json_text::append_string(out, record);
    out.append(",\"old_data\":");
    append_json_object(out, old_data, old_i);
    out.append(",\"new_data\":");
    append_json_object(out, new_data, new_i);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

}  // namespace tandor::reporting
