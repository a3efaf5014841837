/*
 * Writes a series' cap with one conditional UPDATE that matches the series only within its
 * organisation and leaves any earlier cap in place.
 */
#include "modules/scheduling/series_cap.hpp"

#include <soci/soci.h>

namespace tandor::scheduling {

void cap_series(soci::session& sql, const std::string& org_id, const std::string& series_id,
                EpochMs before, EpochMs now) {
  // soci binds by reference, so the EpochMs arguments are copied into long long lvalues; `cap`
  // fills both :cap and :cap2.
  long long cap = before, at = now;
  sql << "UPDATE series SET capped_before = :cap, updated_at = :now WHERE org_id = :org AND id = :id "
         "AND (capped_before IS NULL OR capped_before > :cap2)",
      soci::use(cap), soci::use(at), soci::use(org_id), soci::use(series_id), soci::use(cap);
}

}  // namespace tandor::scheduling
