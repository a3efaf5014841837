// Staff on shifts: reading, adding and removing assignment rows, and the facts
// about a staff member that assigning needs. Every query is scoped to the
// organisation, so another organisation's ids read as absent.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::scheduling {

// One staff member on one shift, as GET /api/shifts/{id}/assignments sends it.
struct AssignedStaff {
  std::string id;  // the assignment row
  std::string staff_id;
  std::string staff_name;
};

// The shift's staff in name order (ties by staff id).
std::vector<AssignedStaff> assigned_staff(soci::session& sql, const std::string& org_id,
                                          const std::string& shift_id);

struct StaffMember {
  std::string id;
  std::string full_name;
  bool active = true;
};
std::optional<StaffMember> find_staff_member(soci::session& sql, const std::string& org_id,
                                             const std::string& staff_id);

// Adds the row unless the person is on the shift already; true when added.
bool add_assignment(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                    const std::string& staff_id, EpochMs now);
// True when a row was removed.
bool remove_assignment(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                       const std::string& staff_id);

// Names of the skills the service type requires that the person lacks, in name
// order; empty without a service type.
std::vector<std::string> missing_skills(soci::session& sql, const std::string& org_id,
                                        const std::optional<std::string>& service_type_id,
                                        const std::string& staff_id);

// The old or new data of a staff_assigned / staff_unassigned audit entry.
nlohmann::json assignment_audit_json(const std::string& shift_id, const StaffMember& staff);

}  // namespace tandor::scheduling
