// Organisation roles with their ranks, and the fifteen permission keys with the
// default grant of each role.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tandor {

// owner 4, manager 3, scheduler 2, office_user 1; any other text 0.
int role_rank(std::string_view role);
bool is_office_role(std::string_view role);
inline constexpr std::array<const char*, 4> kOfficeRoles = {"owner", "manager", "scheduler",
                                                            "office_user"};

struct PermissionKey {
  const char* key;
  const char* label;
  // Lowest rank granted by default; 0 means no role but the owner.
  int default_min_rank;
};

// In the order the role permission grid shows them.
const std::array<PermissionKey, 15>& permission_keys();
const PermissionKey* find_permission(std::string_view key);
// The default grant of a role; the owner holds every key.
bool default_grant(std::string_view role, std::string_view key);

}  // namespace tandor
