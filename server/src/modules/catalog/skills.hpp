// The organisation's skill catalogue. Names are unique per organisation without
// regard to letter case (name_key).
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "modules/catalog/model.hpp"
#include "time/clock.hpp"

namespace tandor::catalog {

class SkillsRepository {
 public:
  explicit SkillsRepository(Database& db) : db_(db) {}

  std::vector<Skill> list(const std::string& org_id) const;  // by name
  // nullopt when the organisation already has a skill of that name in any case.
  std::optional<Skill> create(const std::string& org_id, const std::string& name, EpochMs now) const;
  // Removes the skill from staff profiles, service types' required skills and
  // pay rates, then the skill itself, in one transaction. False when the
  // organisation has no such skill.
  bool remove(const std::string& org_id, const std::string& id) const;
  bool exists(const std::string& org_id, const std::string& id) const;

 private:
  Database& db_;
};

// Throws a 400 ApiError ("<field> holds an unknown skill.") unless every id is a
// skill of the organisation. Runs on the caller's session, so a write can check
// inside its own transaction.
void require_org_skills(soci::session& sql, const std::string& org_id,
                        const std::vector<std::string>& ids, const char* field);

// The key that makes skill names unique: trimmed and lower-cased.
std::string skill_name_key(const std::string& name);

}  // namespace tandor::catalog
