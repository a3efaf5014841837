// Checks on ids and zones that shift and series bodies carry. Ids are checked
// within the caller's organisation, so another organisation's id is unknown.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::scheduling {

// Throws 400 "<field> is not a known <what>." unless `id` names a row of `table`
// in the organisation. table: clients, service_types, locations, staff.
void require_known(soci::session& sql, const std::string& org_id, const char* table,
                   const std::string& id, const char* field, const char* what);
inline void require_known(soci::session& sql, const std::string& org_id, const char* table,
                          const std::optional<std::string>& id, const char* field,
                          const char* what) {
  if (id) require_known(sql, org_id, table, *id, field, what);
}

// The organisation's zone ("UTC" when unset).
std::string org_zone(soci::session& sql, const std::string& org_id);
// The zone a shift is shown, edited and expanded in: its location's zone, else
// the organisation's.
std::string shift_zone(soci::session& sql, const std::string& org_id,
                       const std::optional<std::string>& location_id);

// A split of [start, end) into consecutive parts. Returns the sentence that
// names the first problem, or nullopt when the parts cover the span in order
// without gaps or overlaps.
struct Span {
  EpochMs start = 0;
  EpochMs end = 0;
};
std::optional<std::string> segment_cover_problem(EpochMs start, EpochMs end,
                                                 const std::vector<Span>& parts);

}  // namespace tandor::scheduling
