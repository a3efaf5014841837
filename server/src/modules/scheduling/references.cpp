/*
 * Checks that ids belong to an organisation, finds the zone a shift uses, and checks that segments
 * tile a shift's span exactly.
 */
#include "modules/scheduling/references.hpp"

#include <soci/soci.h>

#include "http/api_error.hpp"

namespace tandor::scheduling {

void require_known(soci::session& sql, const std::string& org_id, const char* table,
                   const std::string& id, const char* field, const char* what) {
  int found = 0;
  // `table` is one of the fixed names above, never caller text.
  sql << "SELECT COUNT(*) FROM " + std::string(table) + " WHERE org_id = :org AND id = :id",
      soci::into(found), soci::use(org_id), soci::use(id);
  // A count of zero, such as an id from another organisation, becomes a 400 naming the field.
  if (found == 0) throw bad_request(std::string(field) + " is not a known " + what + ".");
}

std::string org_zone(soci::session& sql, const std::string& org_id) {
  std::string zone;
  soci::indicator ind = soci::i_null;
  sql << "SELECT timezone FROM organisations WHERE id = :org", soci::into(zone, ind),
      soci::use(org_id);
  // No organisation row, a null zone or an empty zone all fall back to "UTC".
  if (!sql.got_data() || ind == soci::i_null || zone.empty()) return "UTC";
  return zone;
}

std::string shift_zone(soci::session& sql, const std::string& org_id,
                       const std::optional<std::string>& location_id) {
  if (location_id) {
    std::string zone;
    soci::indicator ind = soci::i_null;
    sql << "SELECT timezone FROM locations WHERE org_id = :org AND id = :id", soci::into(zone, ind),
        soci::use(org_id), soci::use(*location_id);
    // An unknown location, or one without a zone, falls through to the organisation's zone.
    if (sql.got_data() && ind == soci::i_ok && !zone.empty()) return zone;
  }
  return org_zone(sql, org_id);
}

std::optional<std::string> segment_cover_problem(EpochMs start, EpochMs end,
                                                 const std::vector<Span>& parts) {
  // An empty list counts as no split, so it is never a problem.
  if (parts.empty()) return std::nullopt;
  // `at` is where the next part must begin: shift 0-100 with parts 0-40 and 50-100 reports a gap
  // before segment 2.
  EpochMs at = start;
  for (size_t i = 0; i < parts.size(); ++i) {
    const auto n = std::to_string(i + 1);
    if (parts[i].end <= parts[i].start) return "Segment " + n + " must end after it starts.";
    if (parts[i].start < at) {
      return i == 0 ? "Segment 1 starts before the shift."
                    : "Segment " + n + " overlaps the segment before it.";
    }
    if (parts[i].start > at) {
      return i == 0 ? "Segment 1 must start when the shift starts."
                    : "There is a gap before segment " + n + ".";
    }
    at = parts[i].end;
  }
  // Reached only when every part followed on without gap or overlap, so only the final end is left
  // to compare.
  if (at < end) return "The segments end before the shift does.";
  if (at > end) return "The last segment runs past the end of the shift.";
  return std::nullopt;
}

}  // namespace tandor::scheduling
