/*
 * Reads, adds and removes shift_assignments rows and looks up the staff and skill facts that the
 * assignment routes and the week copy need. Every query binds the organisation id, so a shift,
 * person or service type from another organisation matches no row. Both lists are sorted in C++,
 * not by the SQL engine. add_assignment and remove_assignment report through the affected-row
 * count whether they changed anything, and callers use that to decide whether to count and audit.
 */
#include "modules/scheduling/assignment_rows.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "util/ascii_order.hpp"
#include "util/ids.hpp"

namespace tandor::scheduling {

std::vector<AssignedStaff> assigned_staff(soci::session& sql, const std::string& org_id,
                                          const std::string& shift_id) {
  // The query has no ORDER BY; the order comes only from the sort below.
  soci::rowset<soci::row> rows =
      (sql.prepare << "SELECT a.id, a.staff_id, st.full_name FROM shift_assignments a "
                      "JOIN staff st ON st.id = a.staff_id "
                      "WHERE a.org_id = :org AND a.shift_id = :shift",
       soci::use(org_id), soci::use(shift_id));
  std::vector<AssignedStaff> out;
  for (const auto& r : rows) {
    out.push_back({r.get<std::string>(0), r.get<std::string>(1), r.get<std::string>(2)});
  }
  // Sorted here, not by the engine, so both engines give the workforce lists' order.
  std::sort(out.begin(), out.end(), [](const AssignedStaff& a, const AssignedStaff& b) {
    // Names that compare_ascii_folded finds equal fall through to an exact byte comparison. Names
    // that are identical byte for byte are then ordered by staff_id, so the order is total and
    // stable across calls.
    const int c = compare_ascii_folded(a.staff_name, b.staff_name);
    if (c != 0) return c < 0;
    if (a.staff_name != b.staff_name) return a.staff_name < b.staff_name;
    return a.staff_id < b.staff_id;
  });
  return out;
}

std::optional<StaffMember> find_staff_member(soci::session& sql, const std::string& org_id,
                                             const std::string& staff_id) {
  // Defaults stay in m when no row matches; got_data is what tells that case apart.
  StaffMember m;
  int active = 0;
  sql << "SELECT id, full_name, active FROM staff WHERE org_id = :org AND id = :id",
      soci::into(m.id), soci::into(m.full_name), soci::into(active), soci::use(org_id),
      soci::use(staff_id);
  if (!sql.got_data()) return std::nullopt;
  // active is read as an int, and any nonzero value counts as active.
  m.active = active != 0;
  return m;
}

bool add_assignment(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                    const std::string& staff_id, EpochMs now) {
  // A fresh id is made on every call; when the insert hits the conflict clause the id is simply
  // unused.
  const auto id = new_uuid();
  long long at = now;
  // ON CONFLICT keeps a concurrent second assign of the same person harmless
  // (and, on PostgreSQL, keeps the transaction usable).
  soci::statement st =
      (sql.prepare << "INSERT INTO shift_assignments (id, org_id, shift_id, staff_id, created_at) "
                      "VALUES (:id, :org, :shift, :staff, :at) "
                      "ON CONFLICT (shift_id, staff_id) DO NOTHING",
       soci::use(id), soci::use(org_id), soci::use(shift_id), soci::use(staff_id), soci::use(at));
  // Exactly one row is affected when inserted and none on conflict, so a repeat assign returns
  // false and writes nothing.
  st.execute(true);
  return st.get_affected_rows() > 0;
}

bool remove_assignment(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                       const std::string& staff_id) {
  soci::statement st =
      (sql.prepare << "DELETE FROM shift_assignments "
                      "WHERE org_id = :org AND shift_id = :shift AND staff_id = :staff",
       soci::use(org_id), soci::use(shift_id), soci::use(staff_id));
  st.execute(true);
  // False when the person was not on the shift, so callers skip counting and auditing that target.
  return st.get_affected_rows() > 0;
}

std::vector<std::string> missing_skills(soci::session& sql, const std::string& org_id,
                                        const std::optional<std::string>& service_type_id,
                                        const std::string& staff_id) {
  std::vector<std::string> out;
  // With no service type there is nothing required, so no query runs.
  if (!service_type_id) return out;
  // Lists each skill the service type requires that has no staff_skills row for this person; the
  // join to service_types limits it to the organisation's own types.
  soci::rowset<std::string> rows =
      (sql.prepare << "SELECT k.name FROM service_type_skills r "
                      "JOIN skills k ON k.id = r.skill_id "
                      "JOIN service_types t ON t.id = r.service_type_id "
                      "WHERE t.org_id = :org AND r.service_type_id = :type "
                      "AND NOT EXISTS (SELECT 1 FROM staff_skills h "
                      "WHERE h.staff_id = :staff AND h.skill_id = r.skill_id)",
       soci::use(org_id), soci::use(*service_type_id), soci::use(staff_id));
  for (const auto& name : rows) out.push_back(name);
  // Same order rule as the staff list: folded comparison first, then the exact bytes.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    const int c = compare_ascii_folded(a, b);
    return c != 0 ? c < 0 : a < b;
  });
  return out;
}

// The routes use this object as new data on staff_assigned and as old data on staff_unassigned.
nlohmann::json assignment_audit_json(const std::string& shift_id, const StaffMember& staff) {
  return {{"shift_id", shift_id}, {"staff_id", staff.id}, {"staff_name", staff.full_name}};
}

}  // namespace tandor::scheduling
