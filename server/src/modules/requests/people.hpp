// The people a request concerns: staff members (the requester, a claimant, a
// covering colleague), who act through their staff-side login, and the office
// users who decide. Who hears about what goes through here, inside the
// caller's transaction.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>

#include "audit/audit_log.hpp"
#include "modules/scheduling/model.hpp"
#include "time/clock.hpp"

namespace tandor::requests {

struct Member {
  std::string id;
  std::string full_name;
  bool active = true;
  std::optional<std::string> user_id;  // the staff-side login, when there is one
};

// A staff member of the organisation; another organisation's id reads as absent.
std::optional<Member> find_member(soci::session& sql, const std::string& org_id,
                                  const std::string& staff_id);
// The active member acting on the staff side; 404 otherwise, so a staff record
// of another organisation or a deactivated one is never told apart.
Member require_acting_member(soci::session& sql, const std::string& org_id,
                             const std::string& staff_id);

// Audit entries of a staff member's own actions name them.
AuditActor actor_of(const Member& m);

// An in-app notification for the staff member's login; nothing without one.
void notify_member(soci::session& sql, const std::string& org_id, const Member& m,
                   const std::string& title, const std::string& body, EpochMs now);
// One notification for every active office user whose role holds `key`.
void notify_deciders(soci::session& sql, const std::string& org_id, const std::string& key,
                     const std::string& title, const std::string& body, EpochMs now);

// "Tue 3 Mar 2026 at 09:00" in the shift's zone, for notification sentences.
std::string shift_moment(soci::session& sql, const scheduling::Shift& shift);

}  // namespace tandor::requests
