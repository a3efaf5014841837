// SQL of staff records, their skills and weekly availability. Every call is
// scoped to one organisation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/per_session.hpp"
#include "modules/staff/model.hpp"
#include "time/clock.hpp"

namespace tandor::staff {

class StaffRepository {
 public:
  explicit StaffRepository(Database& db);
  ~StaffRepository();

  // The organisation's staff as a JSON array of records as json.hpp writes
  // them, by full name (case-insensitive), then id; each record's skills by
  // name. Three queries whatever the size: the records, the skills they hold
  // and the skills' names (see list.cpp).
  std::string list_json(const std::string& org_id) const;
  std::optional<StaffMember> find(const std::string& org_id, const std::string& id) const;
  bool exists(const std::string& org_id, const std::string& id) const;
  // New staff are active. Throws a 400 ApiError for a skill id that is not the
  // organisation's.
  StaffMember create(const std::string& org_id, const StaffInput& in, EpochMs now) const;
  // nullopt when the organisation has no such staff member.
  std::optional<StaffMember> update(const std::string& org_id, const std::string& id,
                                    const StaffInput& in, EpochMs now) const;
  bool deactivate(const std::string& org_id, const std::string& id, EpochMs now) const;

  // By day, then start.
  std::vector<AvailabilityWindow> availability(const std::string& staff_id) const;
  // Replaces every stored window of the staff member in one transaction.
  void replace_availability(const std::string& staff_id,
                            const std::vector<AvailabilityWindow>& week) const;

  struct ListQueries;

 private:
  Database& db_;
  mutable PerSession<ListQueries> list_queries_;
};

}  // namespace tandor::staff
