// Team members: the organisation's office logins (owner, manager, scheduler,
// office user). Every call is scoped to one organisation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "time/clock.hpp"

namespace tandor::team {

struct TeamMember {
  std::string id;
  std::string full_name;
  std::string email;
  std::string role;
  std::optional<std::string> location_id;
  bool active = true;
};

struct NewMember {
  std::string full_name;
  std::string email;
  std::string password_hash;
  std::string role;
  std::optional<std::string> location_id;
};

class TeamRepository {
 public:
  explicit TeamRepository(Database& db) : db_(db) {}

  std::vector<TeamMember> list(const std::string& org_id) const;
  std::optional<TeamMember> find(const std::string& org_id, const std::string& id) const;
  // nullopt when the address already has an account (in any organisation).
  // The account may sign in at once; its address counts as unproven.
  std::optional<TeamMember> create(const std::string& org_id, const NewMember& m,
                                   EpochMs now) const;
  void deactivate(const std::string& org_id, const std::string& id) const;
  bool location_exists(const std::string& org_id, const std::string& location_id) const;

 private:
  Database& db_;
};

}  // namespace tandor::team
