/*
 * Stores each organisation's skill catalogue through SOCI sessions taken from the Database, with
 * every query filtered by org_id. Creation uses the (org_id, name_key) conflict target so the
 * database rejects a second skill whose key, from skill_name_key, is already taken. Removal
 * deletes every reference and then the skill inside one transaction. require_org_skills runs on a
 * session the caller passes in, so another repository's write can check skill ids inside its own
 * transaction.
 */
#include "modules/catalog/skills.hpp"

#include <fmt/format.h>
#include <soci/soci.h>

#include <algorithm>
#include <set>

#include "http/api_error.hpp"
#include "http/field_labels.hpp"
#include "modules/catalog/name_order.hpp"
#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::catalog {

// Example: "  Welding " and "welding" both give the key "welding", so the second create of either
// returns nullopt.
std::string skill_name_key(const std::string& name) { return to_lower_ascii(trim(name)); }

std::vector<Skill> SkillsRepository::list(const std::string& org_id) const {
  std::vector<Skill> out;
  db_.with_session([&](soci::session& sql) {
    Skill s;
    // Each fetch overwrites s through its bindings, and push_back keeps a copy of the current row.
    soci::statement st = (sql.prepare << "SELECT id, name FROM skills WHERE org_id = :org",
                          soci::into(s.id), soci::into(s.name), soci::use(org_id));
    st.execute();
    while (st.fetch()) out.push_back(s);
  });
  // Rows are sorted here with name_compare rather than in SQL. Equal names fall back to id, so two
  // calls give the same order.
  std::sort(out.begin(), out.end(), [](const Skill& a, const Skill& b) {
    if (const int c = name_compare(a.name, b.name)) return c < 0;
    return a.id < b.id;
  });
  return out;
}

std::optional<Skill> SkillsRepository::create(const std::string& org_id, const std::string& name,
                                              EpochMs now) const {
  // The name is stored exactly as typed; only the key is normalised.
  Skill s{new_uuid(), name};
  const auto key = skill_name_key(name);
  const long long t = now;
  const bool inserted = db_.with_session([&](soci::session& sql) {
    // The unique key decides between two concurrent creations of one name.
    soci::statement st =
        (sql.prepare << "INSERT INTO skills (id, org_id, name, name_key, created_at) "
                        "VALUES (:id, :org, :name, :key, :t) "
                        "ON CONFLICT (org_id, name_key) DO NOTHING",
         soci::use(s.id), soci::use(org_id), soci::use(s.name), soci::use(key), soci::use(t));
    // get_affected_rows is 0 when ON CONFLICT skipped the insert. That is how a duplicate name,
    // including one written by a concurrent request, is detected.
    st.execute(true);
    return st.get_affected_rows() > 0;
  });
  if (!inserted) return std::nullopt;
  return s;
}

bool SkillsRepository::remove(const std::string& org_id, const std::string& id) const {
  return db_.in_transaction([&](soci::session& sql) {
    long long n = 0;
    sql << "SELECT COUNT(*) FROM skills WHERE org_id = :org AND id = :id", soci::into(n),
        soci::use(org_id), soci::use(id);
    // This check also guards the next two deletes. They filter by skill_id alone, so they must
    // never run for an id that belongs to another organisation.
    if (n == 0) return false;
    // Explicit deletes: the references go whether or not the database applies
    // ON DELETE CASCADE.
    sql << "DELETE FROM staff_skills WHERE skill_id = :id", soci::use(id);
    sql << "DELETE FROM service_type_skills WHERE skill_id = :id", soci::use(id);
    sql << "DELETE FROM pay_rates WHERE org_id = :org AND skill_id = :id", soci::use(org_id),
        soci::use(id);
    sql << "DELETE FROM skills WHERE org_id = :org AND id = :id", soci::use(org_id), soci::use(id);
    return true;
  });
}

bool SkillsRepository::exists(const std::string& org_id, const std::string& id) const {
  long long n = 0;
  db_.with_session([&](soci::session& sql) {
    sql << "SELECT COUNT(*) FROM skills WHERE org_id = :org AND id = :id", soci::into(n),
        soci::use(org_id), soci::use(id);
  });
  return n > 0;
}

void require_org_skills(soci::session& sql, const std::string& org_id,
                        const std::vector<std::string>& ids, const char* field) {
  // An empty list passes without a query.
  if (ids.empty()) return;
  std::set<std::string> known;
  std::string id;
  // Loads all of the organisation's skill ids once and tests each wanted id against the set.
  // Repeated ids in the list are harmless.
  soci::statement st = (sql.prepare << "SELECT id FROM skills WHERE org_id = :org",
                        soci::into(id), soci::use(org_id));
  st.execute();
  while (st.fetch()) known.insert(id);
  for (const auto& want : ids) {
    // The first unknown id stops the check, and the message names the field through field_label.
    if (!known.count(want)) throw bad_request(fmt::format("{} holds an unknown skill.", field_label(field)));
  }
}

}  // namespace tandor::catalog
