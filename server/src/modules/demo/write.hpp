// Storing a planned demo organisation, one function per record kind. Each
// kind is one prepared statement bound to vectors of column values, so tens
// of thousands of rows go in within a single transaction in seconds.
#pragma once

#include <soci/session.h>

#include <string>

#include "modules/demo/plan.hpp"
#include "time/clock.hpp"

namespace tandor::demo {

struct NewOwner {
  std::string id, email, full_name, password_hash;
};

void write_organisation(soci::session& sql, const std::string& org_id, EpochMs now);
void write_owner(soci::session& sql, const std::string& org_id, const NewOwner& owner,
                 EpochMs now);
void write_locations(soci::session& sql, const std::string& org_id,
                     const std::vector<PlannedLocation>& locations, EpochMs now);
void write_skills(soci::session& sql, const std::string& org_id,
                  const std::vector<PlannedSkill>& skills, EpochMs now);
void write_service_types(soci::session& sql, const std::string& org_id,
                         const std::vector<PlannedServiceType>& types, EpochMs now);
// Staff with their skills, weekly availability and pay rates.
void write_staff(soci::session& sql, const std::string& org_id,
                 const std::vector<PlannedStaff>& staff, EpochMs now);
void write_clients(soci::session& sql, const std::string& org_id,
                   const std::vector<PlannedClient>& clients, EpochMs now);
void write_billing_rates(soci::session& sql, const std::string& org_id,
                         const std::vector<PlannedBillingRate>& rates, EpochMs now);

}  // namespace tandor::demo
