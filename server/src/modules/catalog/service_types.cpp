/*
 * Stores service types and the skills each one requires, in service_types and service_type_skills.
 * load is the shared reader: one query fetches the types, all of them or just one id, and a second
 * fetches every skill link of the organisation, matched to its type through an id-to-position map.
 * Both lists are then sorted by name_compare. create and update run in transactions, replace the
 * links through write_skills, and reload the type inside the same transaction to return it.
 */
#include "modules/catalog/service_types.hpp"

#include <soci/soci.h>

#include <algorithm>
#include <map>

#include "modules/catalog/name_order.hpp"
#include "modules/catalog/skills.hpp"
#include "util/ids.hpp"

namespace tandor::catalog {

namespace {

// Types with equal names are ordered by id, so the order is total.
bool by_name(const ServiceType& a, const ServiceType& b) {
  if (const int c = name_compare(a.name, b.name)) return c < 0;
  return a.id < b.id;
}

bool skill_by_name(const Skill& a, const Skill& b) {
  if (const int c = name_compare(a.name, b.name)) return c < 0;
  return a.id < b.id;
}

// The types matching `filter` ("" or "AND t.id = :id") with their skills: one
// query for the types, one for all their skills.
std::vector<ServiceType> load(soci::session& sql, const std::string& org_id,
                              const std::optional<std::string>& only_id) {
  std::vector<ServiceType> out;
  // Maps a type id to its position in out; positions stay correct because out is sorted only after
  // the second query.
  std::map<std::string, size_t> index;
  {
    std::string id, name, color;
    // Set to i_null for a NULL colour, which becomes nullopt and not an empty string.
    soci::indicator color_ind{};
    int active = 1;
    const std::string filter = only_id ? " AND id = :id" : "";
    // Kept alive until execute because the statement binds it by reference.
    const std::string wanted = only_id.value_or("");
    soci::statement st(sql);
    st.exchange(soci::into(id));
    st.exchange(soci::into(name));
    st.exchange(soci::into(color, color_ind));
    st.exchange(soci::into(active));
    st.exchange(soci::use(org_id));
    if (only_id) st.exchange(soci::use(wanted));
    st.alloc();
    st.prepare("SELECT id, name, color, active FROM service_types WHERE org_id = :org" + filter);
    st.define_and_bind();
    st.execute();
    while (st.fetch()) {
      index[id] = out.size();
      out.push_back({id, name, color_ind == soci::i_ok ? std::optional(color) : std::nullopt,
                     active != 0, {}});
    }
  }
  // With no types there are no links to match, so the second query is skipped.
  if (out.empty()) return out;
  {
    std::string type_id;
    Skill s;
    // Links of every type in the organisation are fetched even when only one type was loaded;
    // links of types not in index are ignored.
    soci::statement st =
        (sql.prepare << "SELECT ts.service_type_id, s.id, s.name FROM service_type_skills ts "
                        "JOIN service_types t ON t.id = ts.service_type_id "
                        "JOIN skills s ON s.id = ts.skill_id WHERE t.org_id = :org",
         soci::into(type_id), soci::into(s.id), soci::into(s.name), soci::use(org_id));
    st.execute();
    while (st.fetch()) {
      const auto it = index.find(type_id);
      if (it != index.end()) out[it->second].required_skills.push_back(s);
    }
  }
  for (auto& t : out) std::sort(t.required_skills.begin(), t.required_skills.end(), skill_by_name);
  std::sort(out.begin(), out.end(), by_name);
  return out;
}

void write_skills(soci::session& sql, const std::string& org_id, const std::string& type_id,
                  const std::vector<std::string>& skill_ids) {
  // Checked before the delete, so a skill from another organisation throws with required_skill_ids
  // named, and nothing is written.
  require_org_skills(sql, org_id, skill_ids, "required_skill_ids");
  // Replaces the whole set: an empty skill_ids leaves the type with no required skills.
  sql << "DELETE FROM service_type_skills WHERE service_type_id = :id", soci::use(type_id);
  for (const auto& skill_id : skill_ids) {
    sql << "INSERT INTO service_type_skills (service_type_id, skill_id) VALUES (:t, :s)",
        soci::use(type_id), soci::use(skill_id);
  }
}

// Holds a bound text and its indicator for as long as the statement needs them; nullopt is sent as
// NULL.
struct NullableText {
  std::string value;
  soci::indicator ind;
  explicit NullableText(const std::optional<std::string>& v)
      : value(v.value_or("")), ind(v ? soci::i_ok : soci::i_null) {}
};

}  // namespace

std::vector<ServiceType> ServiceTypesRepository::list(const std::string& org_id) const {
  return db_.with_session([&](soci::session& sql) { return load(sql, org_id, std::nullopt); });
}

std::optional<ServiceType> ServiceTypesRepository::find(const std::string& org_id,
                                                        const std::string& id) const {
  auto found = db_.with_session([&](soci::session& sql) { return load(sql, org_id, id); });
  // No row for this organisation and id gives nullopt.
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

ServiceType ServiceTypesRepository::create(const std::string& org_id, const ServiceTypeInput& in,
                                           EpochMs now) const {
  const auto id = new_uuid();
  NullableText color(in.color);
  // A create without active makes the type active.
  const int active = in.active.value_or(true) ? 1 : 0;
  const long long t = now;
  return db_.in_transaction([&](soci::session& sql) {
    sql << "INSERT INTO service_types (id, org_id, name, color, active, created_at) "
           "VALUES (:id, :org, :name, :color, :active, :t)",
        soci::use(id), soci::use(org_id), soci::use(in.name), soci::use(color.value, color.ind),
        soci::use(active), soci::use(t);
    write_skills(sql, org_id, id, in.required_skill_ids.value_or(std::vector<std::string>{}));
    // The reload runs in the same transaction, so it sees the new row and its skill links.
    return load(sql, org_id, id).front();
  });
}

std::optional<ServiceType> ServiceTypesRepository::update(const std::string& org_id,
                                                          const std::string& id,
                                                          const ServiceTypeInput& in) const {
  NullableText color(in.color);
  return db_.in_transaction([&](soci::session& sql) -> std::optional<ServiceType> {
    soci::statement st =
        (sql.prepare << "UPDATE service_types SET name = :name, color = :color "
                        "WHERE org_id = :org AND id = :id",
         soci::use(in.name), soci::use(color.value, color.ind), soci::use(org_id), soci::use(id));
    st.execute(true);
    // Zero rows means no such type in this organisation; nothing else is changed and the route
    // answers 404.
    if (st.get_affected_rows() == 0) return std::nullopt;
    // active and the skill links change only when given; name and colour are always overwritten.
    if (in.active) {
      const int active = *in.active ? 1 : 0;
      sql << "UPDATE service_types SET active = :active WHERE org_id = :org AND id = :id",
          soci::use(active), soci::use(org_id), soci::use(id);
    }
    if (in.required_skill_ids) write_skills(sql, org_id, id, *in.required_skill_ids);
    return load(sql, org_id, id).front();
  });
}

}  // namespace tandor::catalog
