// Who may do what inside an organisation. Every endpoint that needs a permission
// key or a minimum rank asks here; the matrix is per organisation (stored
// overrides on top of the defaults) and the owner always holds every key.
// Thread-safe; each call reads the database.
#pragma once

#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/per_session.hpp"
#include "http/request_context.hpp"
#include "time/clock.hpp"

namespace tandor {

struct RoleGrant {
  std::string role;
  std::string permission;
  bool granted;
};

class AccessControl {
 public:
  AccessControl(Database& db, const Clock& clock);
  ~AccessControl();

  // Throws a 403 ApiError naming the permission when the caller's role lacks it.
  void require(const Principal& who, const std::string& key) const;
  // Throws a 403 ApiError naming the first key when the role holds none of them.
  void require_any(const Principal& who, const std::vector<std::string>& keys) const;
  // Throws a 403 ApiError when the caller's role ranks below `role`.
  void require_rank(const Principal& who, const std::string& role) const;
  bool can(const Principal& who, const std::string& key) const;

  // The keys a role holds in an organisation, in grid order.
  std::vector<std::string> granted_keys(const std::string& org_id, const std::string& role) const;
  // The whole matrix: every office role × every key.
  std::vector<RoleGrant> matrix(const std::string& org_id) const;
  // Stores one pair; the owner's column is fixed (throws 403).
  void set_grant(const std::string& org_id, const std::string& role, const std::string& key,
                 bool granted) const;
  // True when some stored pair differs from the default.
  bool has_override(const std::string& org_id) const;

 private:
  struct RoleOverrides;

  Database& db_;
  const Clock& clock_;
  mutable PerSession<RoleOverrides> role_overrides_;
};

}  // namespace tandor
