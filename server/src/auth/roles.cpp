/*
 * Maps role names to numeric ranks and holds the fifteen permission keys, each with the lowest
 * rank that gets it by default. default_grant joins the two: it looks the key up, ranks the role
 * and compares the two numbers, with the owner granted everything before any lookup.
 */
#include "auth/roles.hpp"

namespace tandor {

namespace {

// These minimum ranks use role_rank's scale. kOwnerOnly is 0, which default_grant never accepts,
// so such keys reach only the owner through its shortcut.
constexpr int kScheduler = 2;
constexpr int kManager = 3;
constexpr int kAnyRole = 1;
constexpr int kOwnerOnly = 0;

constexpr std::array<PermissionKey, 15> kKeys = {{
    {"shifts.create", "Create shifts", kScheduler},
    {"shifts.edit", "Edit shifts", kScheduler},
    {"shifts.cancel", "Cancel shifts", kScheduler},
    {"shifts.reassign", "Reassign staff on shifts", kScheduler},
    {"requests.view", "View the Requests page", kScheduler},
    {"swaps.manage", "Approve/reject shift swaps", kScheduler},
    {"claims.manage", "Approve/decline open-shift claims", kScheduler},
    {"time_off.manage", "Approve/decline time off", kScheduler},
    {"staff.manage", "Manage staff", kManager},
    {"clients.manage", "Manage clients", kManager},
    {"reports.view", "View reports", kAnyRole},
    {"settings.manage", "Manage settings", kOwnerOnly},
    {"locations.manage", "Manage locations", kOwnerOnly},
    {"service_types.manage", "Manage service types", kManager},
    {"agents.manage", "Configure office agents", kOwnerOnly},
}};

}  // namespace

int role_rank(std::string_view role) {
  if (role == "owner") return 4;
  if (role == "manager") return 3;
  if (role == "scheduler") return 2;
  if (role == "office_user") return 1;
  return 0;
}

bool is_office_role(std::string_view role) { return role_rank(role) > 0; }

const std::array<PermissionKey, 15>& permission_keys() { return kKeys; }

const PermissionKey* find_permission(std::string_view key) {
  for (const auto& k : kKeys) {
    if (key == k.key) return &k;
  }
  return nullptr;
}

bool default_grant(std::string_view role, std::string_view key) {
  if (role == "owner") return true;
  const auto* k = find_permission(key);
  const int rank = role_rank(role);
  // For example, scheduler (rank 2) against staff.manage (minimum 3) gives false, and manager (3)
  // against it gives true. An unknown key (null k) or an unknown role (rank 0) always gives false.
  return k && rank > 0 && k->default_min_rank > 0 && rank >= k->default_min_rank;
}

}  // namespace tandor
