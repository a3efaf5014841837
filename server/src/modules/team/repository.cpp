/*
 * Reads and writes office accounts in the users table, always limited to one organisation, except
 * for the email check on create. list and find share one column list, one row converter and one
 * role filter, so accounts with other roles never come back from them. create compares a
 * normalised email key across all organisations and inserts only if no account holds it, both
 * inside one transaction. location_exists answers false when there is no locations table.
 */
#include "modules/team/repository.hpp"

#include <soci/soci.h>

#include "db/schema_probe.hpp"

#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::team {

namespace {

constexpr const char* kColumns =
    "SELECT id, full_name, email, role, location_id, active FROM users ";
constexpr const char* kOfficeRoles = "role IN ('owner', 'manager', 'scheduler', 'office_user')";

// The indexes follow kColumns. A null location_id leaves the optional empty, and any nonzero
// active counts as true.
TeamMember from_row(const soci::row& r) {
  TeamMember m;
  m.id = r.get<std::string>(0);
  m.full_name = r.get<std::string>(1);
  m.email = r.get<std::string>(2);
  m.role = r.get<std::string>(3);
  if (r.get_indicator(4) == soci::i_ok) m.location_id = r.get<std::string>(4);
  m.active = r.get<int>(5) != 0;
  return m;
}

}  // namespace

std::vector<TeamMember> TeamRepository::list(const std::string& org_id) const {
  std::vector<TeamMember> out;
  db_.with_session([&](soci::session& sql) {
    soci::rowset<soci::row> rows =
        (sql.prepare << std::string(kColumns) + "WHERE org_id = :org AND " + kOfficeRoles +
                            " ORDER BY full_name, email",
         soci::use(org_id));
    for (const auto& r : rows) out.push_back(from_row(r));
  });
  return out;
}

std::optional<TeamMember> TeamRepository::find(const std::string& org_id,
                                               const std::string& id) const {
  std::optional<TeamMember> out;
  db_.with_session([&](soci::session& sql) {
    soci::rowset<soci::row> rows =
        (sql.prepare << std::string(kColumns) + "WHERE org_id = :org AND id = :id AND " +
                            kOfficeRoles,
         soci::use(org_id), soci::use(id));
    // When no row matches, out stays nullopt. If rows are returned, the last one fetched is kept.
    for (const auto& r : rows) out = from_row(r);
  });
  return out;
}

std::optional<TeamMember> TeamRepository::create(const std::string& org_id, const NewMember& m,
                                                 EpochMs now) const {
  TeamMember member{new_uuid(), m.full_name, m.email, m.role, m.location_id, true};
  // The key is trimmed and lowercased, so padded or mixed-case forms of one address collide. The
  // email column keeps the text exactly as given.
  const std::string key = to_lower_ascii(trim(m.email));
  const long long t = now;
  soci::indicator loc_ind = m.location_id ? soci::i_ok : soci::i_null;
  const std::string loc = m.location_id.value_or("");
  // The count and the insert run in the same transaction. A taken key returns false, and create
  // then returns nullopt.
  const bool created = db_.in_transaction([&](soci::session& sql) {
    long long taken = 0;
    sql << "SELECT COUNT(*) FROM users WHERE email_key = :k", soci::into(taken), soci::use(key);
    if (taken) return false;
    // Made by the owner, so it may sign in at once (verified), but the address
    // stays unproven until its owner enters a code mailed to it: until then a
    // sign-up with the address can take it over (see modules/auth).
    sql << "INSERT INTO users (id, org_id, email, email_key, full_name, password_hash, role, "
           "location_id, active, email_verified, email_proven, tokens_valid_after, created_at) "
           "VALUES (:id, :org, :email, :key, :name, :hash, :role, :loc, 1, 1, 0, 0, :t)",
        soci::use(member.id), soci::use(org_id), soci::use(m.email), soci::use(key),
        soci::use(m.full_name), soci::use(m.password_hash), soci::use(m.role),
        soci::use(loc, loc_ind), soci::use(t);
    return true;
  });
  if (!created) return std::nullopt;
  return member;
}

void TeamRepository::deactivate(const std::string& org_id, const std::string& id) const {
  db_.with_session([&](soci::session& sql) {
    // The affected row count is not checked, so an id matching no row changes nothing and raises
    // nothing.
    sql << "UPDATE users SET active = 0 WHERE org_id = :org AND id = :id", soci::use(org_id),
        soci::use(id);
  });
}

bool TeamRepository::location_exists(const std::string& org_id,
                                     const std::string& location_id) const {
  long long n = 0;
  db_.with_session([&](soci::session& sql) {
    // With no locations table, n stays 0 and the answer is false.
    if (!table_exists(sql, db_.dialect(), "locations")) return;
    sql << "SELECT COUNT(*) FROM locations WHERE org_id = :org AND id = :id", soci::into(n),
        soci::use(org_id), soci::use(location_id);
  });
  return n > 0;
}

}  // namespace tandor::team
