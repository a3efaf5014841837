// The wire records of requests, one shape for the office lists and the staff
// side (see docs/api.md): ShiftClaim, SwapRequest, TimeOffRequest. Lists are
// newest first; every read is scoped to the organisation.
#pragma once

#include <soci/session.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tandor::requests {

// Which rows a list holds. An empty member does not filter.
struct RequestFilter {
  std::string status;
  std::string staff_id;  // claims and time off: the person's own; swaps: made or asked to cover
  std::string id;        // one record
};

nlohmann::json claim_records(soci::session& sql, const std::string& org_id, const RequestFilter& filter);
nlohmann::json swap_records(soci::session& sql, const std::string& org_id, const RequestFilter& filter);
nlohmann::json time_off_records(soci::session& sql, const std::string& org_id, const RequestFilter& filter);

// One record by id; 404 when the organisation has none.
nlohmann::json claim_record(soci::session& sql, const std::string& org_id, const std::string& id);
nlohmann::json swap_record(soci::session& sql, const std::string& org_id, const std::string& id);
nlohmann::json time_off_record(soci::session& sql, const std::string& org_id, const std::string& id);

}  // namespace tandor::requests
