/*
 * Decides, per organisation, which permission keys each office role holds. It lays the rows of
 * role_permissions over default_grant, and the owner role passes every check. can and granted_keys
 * read one role's rows through a prepared statement kept per pooled session, while matrix and
 * has_override load every row of the organisation and set_grant upserts one row. Nothing is cached
 * here, so a stored change applies to the next check.
 */
#include "auth/access_control.hpp"

#include <fmt/format.h>
#include <soci/soci.h>

#include <map>

#include "auth/roles.hpp"
#include "http/api_error.hpp"

namespace tandor {

namespace {

using Overrides = std::map<std::pair<std::string, std::string>, bool>;

// Every stored pair of the organisation.
Overrides load_overrides(soci::session& sql, const std::string& org_id) {
  Overrides out;
  std::string r, p;
  int granted = 0;
  soci::statement st =
      (sql.prepare << "SELECT role, permission, granted FROM role_permissions WHERE org_id = :org",
       soci::into(r), soci::into(p), soci::into(granted), soci::use(org_id));
  // The ON CONFLICT target in set_grant implies one row per (role, permission) pair, so each map
  // key is filled once.
  st.execute();
  while (st.fetch()) out[{r, p}] = granted != 0;
  return out;
}

// A stored row wins over the default, so a row with granted 0 refuses a key that default_grant
// would allow. The owner is answered before either, so its column can never be revoked.
bool effective(const Overrides& o, const std::string& role, const std::string& key) {
  if (role == "owner") return true;
  const auto it = o.find({role, key});
  return it != o.end() ? it->second : default_grant(role, key);
}

}  // namespace

// The stored pairs of one role, as one prepared statement per pooled session:
// every signed-in request that checks a key runs it.
struct AccessControl::RoleOverrides {
  std::string org_id, role;
  std::string permission;
  int granted = 0;
  soci::statement st;

  // The statement binds these member fields by reference. run must therefore assign org_id and
  // role before execute, and permission and granted are read after each fetch.
  explicit RoleOverrides(soci::session& sql)
      : st((sql.prepare << "SELECT permission, granted FROM role_permissions "
                           "WHERE org_id = :org AND role = :role",
            soci::into(permission), soci::into(granted), soci::use(org_id), soci::use(role))) {}

  Overrides run(const std::string& org, const std::string& r) {
    org_id = org;
    role = r;
    Overrides out;
    st.execute();
    while (st.fetch()) out[{role, permission}] = granted != 0;
    return out;
  }
};

AccessControl::AccessControl(Database& db, const Clock& clock)
    : db_(db), clock_(clock), role_overrides_(db) {}

AccessControl::~AccessControl() = default;

// The owner returns without touching the database. Any other role builds its whole granted list
// and searches it, so a key absent from permission_keys is never granted.
bool AccessControl::can(const Principal& who, const std::string& key) const {
  if (who.role == "owner") return true;
  const auto keys = granted_keys(who.org_id, who.role);
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void AccessControl::require(const Principal& who, const std::string& key) const {
  if (can(who, key)) return;
  const auto* k = find_permission(key);
  throw forbidden(fmt::format("Your role does not have the permission \"{}\".", k ? k->label : key));
}

void AccessControl::require_any(const Principal& who, const std::vector<std::string>& keys) const {
  for (const auto& key : keys) {
    if (can(who, key)) return;
  }
  // With an empty list this returns without throwing. Otherwise it calls require on the first key
  // only to raise that key's labelled 403.
  if (!keys.empty()) require(who, keys.front());
}

void AccessControl::require_rank(const Principal& who, const std::string& role) const {
  // An equal rank passes.
  if (role_rank(who.role) >= role_rank(role)) return;
  throw forbidden("Your role does not allow this action.");
}

std::vector<std::string> AccessControl::granted_keys(const std::string& org_id,
                                                     const std::string& role) const {
  std::vector<std::string> out;
  // Roles outside the office roles hold no keys and cost no query.
  if (!is_office_role(role)) return out;
  const auto overrides =
      role_overrides_.with(db_, [&](RoleOverrides& q) { return q.run(org_id, role); });
  for (const auto& k : permission_keys()) {
    if (effective(overrides, role, k.key)) out.emplace_back(k.key);
  }
  return out;
}

std::vector<RoleGrant> AccessControl::matrix(const std::string& org_id) const {
  const auto overrides =
      db_.with_session([&](soci::session& sql) { return load_overrides(sql, org_id); });
  std::vector<RoleGrant> out;
  for (const char* role : kOfficeRoles) {
    for (const auto& k : permission_keys()) {
      out.push_back({role, k.key, effective(overrides, role, k.key)});
    }
  }
  return out;
}

void AccessControl::set_grant(const std::string& org_id, const std::string& role,
                              const std::string& key, bool granted) const {
  if (role == "owner") throw forbidden("The owner's permissions are fixed and cannot be changed.");
  const int g = granted ? 1 : 0;
  const long long now = clock_.now_ms();
  db_.with_session([&](soci::session& sql) {
    // The first change for a pair inserts a row, and later ones overwrite granted and updated_at.
    // The update half has its own placeholders, so g and now are bound a second time.
    sql << "INSERT INTO role_permissions (org_id, role, permission, granted, updated_at) "
           "VALUES (:org, :role, :perm, :g, :now) "
           "ON CONFLICT (org_id, role, permission) DO UPDATE SET granted = :g2, updated_at = :now2",
        soci::use(org_id), soci::use(role), soci::use(key), soci::use(g), soci::use(now),
        soci::use(g), soci::use(now);
  });
}

bool AccessControl::has_override(const std::string& org_id) const {
  const auto overrides =
      db_.with_session([&](soci::session& sql) { return load_overrides(sql, org_id); });
  for (const auto& [pair, granted] : overrides) {
    // Owner rows are skipped because effective ignores them. A stored row equal to its default
    // does not count as an override.
    if (pair.first != "owner" && granted != default_grant(pair.first, pair.second)) return true;
  }
  return false;
}

}  // namespace tandor
