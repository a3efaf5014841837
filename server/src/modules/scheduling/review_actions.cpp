/*
 * Handles review actions on shifts: turning the payroll or billing approval on or off, and marking
 * an assigned person as a no-show. Request bodies are checked before any transaction opens, so
 * malformed input fails without reading the database. approve_shifts loads every named shift
 * before writing any of them, then changes one flag on each and logs an audit entry per changed
 * shift. mark_no_show checks assignment, status, start time, clock-ins and earlier flags in that
 * order, then inserts the no-show row, may set the shift to missed, and logs one audit entry.
 */
#include "modules/scheduling/review_actions.hpp"

#include <soci/soci.h>

#include <fmt/format.h>

#include <unordered_set>

#include "audit/audit_log.hpp"
#include "http/api_error.hpp"
#include "modules/scheduling/clock_events.hpp"
#include "modules/scheduling/shift_input.hpp"
#include "modules/scheduling/shift_json.hpp"
#include "modules/scheduling/shift_rows.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::scheduling {

namespace {

// An absent or null note, or one that is empty after trimming, gives nullopt; only a string is
// accepted.
std::optional<std::string> read_note(const nlohmann::json& body) {
  const auto it = body.find("note");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw bad_request("note must be a text.");
  auto note = trim(it->get_ref<const std::string&>());
  // Length is counted in UTF-8 characters after trimming, so surrounding spaces do not count
  // toward the limit.
  if (utf8_length(note) > kMaxReasonChars) {
    throw bad_request(fmt::format("note must be at most {} characters.", kMaxReasonChars));
  }
  if (note.find('\0') != std::string::npos) throw bad_request("note must not contain NUL characters.");
  if (note.empty()) return std::nullopt;
  return note;
}

AuditActor actor_of(const Principal& who) { return {who.user_id, who.full_name}; }

}  // namespace

std::vector<std::string> read_shift_ids(const nlohmann::json& body, bool allow_empty) {
  const auto it = body.find("shift_ids");
  if (it == body.end() || !it->is_array()) throw bad_request("shift_ids must be a list of shift ids.");
  if (it->empty() && !allow_empty) throw bad_request("shift_ids must name at least one shift.");
  // The limit applies to the list as sent, duplicates included.
  if (it->size() > kMaxShiftIds) {
    throw bad_request(fmt::format("shift_ids can name at most {} shifts.", kMaxShiftIds));
  }
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const auto& v : *it) {
    if (!v.is_string()) throw bad_request("shift_ids must be a list of shift ids.");
    const auto& id = v.get_ref<const std::string&>();
    // Duplicates are dropped and the first occurrence keeps its place, so a repeated id is neither
    // written nor counted twice.
    if (seen.insert(id).second) ids.push_back(id);
  }
  return ids;
}

int approve_shifts(Database& db, const Principal& who, const nlohmann::json& body, EpochMs now) {
  const auto ids = read_shift_ids(body, false);
  const auto type_it = body.find("approval_type");
  // A missing or non-string approval_type becomes an empty string, which the check below rejects.
  const std::string type =
      type_it != body.end() && type_it->is_string() ? type_it->get<std::string>() : std::string();
  if (type != "payroll" && type != "billing") {
    throw bad_request("approval_type must be payroll or billing.");
  }
  const auto approved_it = body.find("approved");
  if (approved_it == body.end() || !approved_it->is_boolean()) {
    throw bad_request("approved must be true or false.");
  }
  const bool approved = approved_it->get<bool>();
  const bool payroll = type == "payroll";

  return db.in_transaction([&](soci::session& sql) {
    std::vector<Shift> shifts;
    shifts.reserve(ids.size());
    // Every id is resolved before any write, so one unknown id throws before any shift changes and
    // the transaction writes nothing.
    for (const auto& id : ids) {
      auto s = find_shift(sql, who.org_id, id);
      if (!s) throw bad_request("shift_ids includes a shift that is not known.");
      shifts.push_back(std::move(*s));
    }
    int changed = 0;
    for (auto& s : shifts) {
      bool& flag = payroll ? s.payroll_approved : s.billing_approved;
      // Shifts already at the requested value get no update and no audit entry, and are not
      // counted in the returned number.
      if (flag == approved) continue;
      // The before snapshot is taken ahead of the change so the audit records both states.
      const auto before = shift_audit_json(s);
      flag = approved;
      s.updated_at = now;
      update_shift(sql, s);
      record_audit(sql, {who.org_id, actor_of(who), "updated", "shifts", s.id, before, shift_audit_json(s)},
                   now);
      ++changed;
    }
    return changed;
  });
}

void mark_no_show(Database& db, const Principal& who, const std::string& shift_id,
                  const nlohmann::json& body, EpochMs now) {
  const auto staff_it = body.find("staff_id");
  if (staff_it == body.end() || !staff_it->is_string() || staff_it->get_ref<const std::string&>().empty()) {
    throw bad_request("staff_id must name a staff member assigned to the shift.");
  }
  const std::string staff_id = staff_it->get<std::string>();
  const auto note = read_note(body);
  const auto& org = who.org_id;

  db.in_transaction([&](soci::session& sql) {
    auto shift = find_shift(sql, org, shift_id);
    if (!shift) throw not_found("That shift was not found.");
    std::string name;
    sql << "SELECT st.full_name FROM shift_assignments a JOIN staff st ON st.id = a.staff_id "
           "WHERE a.org_id = :org AND a.shift_id = :shift AND a.staff_id = :staff",
        soci::into(name), soci::use(org), soci::use(shift_id), soci::use(staff_id);
    // Not being assigned is reported before the shift's status or time is checked.
    if (!sql.got_data()) throw bad_request("staff_id is not assigned to this shift.");
    if (shift->status == kCancelled) throw conflict("A cancelled shift cannot be marked as a no-show.");
    // Only `now` against start_at decides this; the shift's end plays no part.
    if (now < shift->start_at) throw conflict("A no-show can only be marked once the shift has started.");
    if (has_clocked_in(sql, org, shift_id, staff_id)) {
      throw conflict(name + " clocked in on this shift, so they are not a no-show.");
    }
    int flagged = 0;
    sql << "SELECT COUNT(*) FROM shift_no_shows WHERE shift_id = :shift AND staff_id = :staff",
        soci::into(flagged), soci::use(shift_id), soci::use(staff_id);
    if (flagged > 0) throw conflict(name + " is already marked as a no-show for this shift.");

    std::string note_value = note.value_or("");
    // When there is no note, a null indicator stores NULL; note_value only fills the bind.
    soci::indicator note_ind = note ? soci::i_ok : soci::i_null;
    long long at = now;
    const auto flag_id = new_uuid();
    sql << "INSERT INTO shift_no_shows (id, shift_id, staff_id, org_id, note, flagged_by, created_at) "
           "VALUES (:id, :shift, :staff, :org, :note, :by, :at)",
        soci::use(flag_id), soci::use(shift_id), soci::use(staff_id), soci::use(org),
        soci::use(note_value, note_ind), soci::use(who.user_id), soci::use(at);

    const auto before = shift_audit_json(*shift);
    // The shift becomes missed only while no assigned person has clocked in; a shift that is
    // already missed is left as it is.
    if (shift->status != kMissed && !any_assigned_clocked_in(sql, org, shift_id)) {
      shift->status = kMissed;
      shift->updated_at = now;
      update_shift(sql, *shift);
    }
    auto after = shift_audit_json(*shift);
    // The audit entry is written even when the status did not change, with the no-show details
    // attached to the after state.
    after["no_show"] = {{"staff_id", staff_id},
                        {"staff_name", name},
                        {"note", note ? nlohmann::json(*note) : nlohmann::json(nullptr)}};
    record_audit(sql, {org, actor_of(who), "updated", "shifts", shift_id, before, after}, now);
  });
}

}  // namespace tandor::scheduling
