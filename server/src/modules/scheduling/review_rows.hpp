// Shifts with everything the time review shows beside them: the names of
// their location, client and service type, their staff, their clock events
// (summarised per person and type) and, on request, their segments. Read with
// one set query per kind of row, for either a time range or a list of ids.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>
#include <vector>

#include "modules/scheduling/clock_events.hpp"
#include "time/clock.hpp"

namespace tandor::scheduling {

struct ReviewStaff {
  std::string id;
  std::string name;
};

struct ReviewSegment {
  std::string service_type_id;
  std::optional<std::string> service_type_name;
  EpochMs start_at = 0;
  EpochMs end_at = 0;
};

struct ReviewShift {
  std::string id;
  EpochMs start_at = 0;
  EpochMs end_at = 0;
  std::string status;
  std::optional<std::string> series_id;
  std::optional<std::string> location_id;
  std::optional<std::string> location_name;
  std::optional<std::string> location_zone;  // the location's own zone, when set
  std::optional<std::string> client_name;
  std::optional<std::string> service_type_name;
  std::optional<std::string> notes;
  bool payroll_approved = false;
  bool billing_approved = false;
  bool open_for_pickup = false;
  std::vector<ReviewStaff> staff;        // in name order
  std::vector<ClockSummary> clock;       // per person and event type
  std::vector<ReviewSegment> segments;   // in order; filled only when asked for
};

// Shifts of the organisation overlapping [from, to), in start order.
std::vector<ReviewShift> review_shifts_in_range(soci::session& sql, const std::string& org_id,
                                                EpochMs from, EpochMs to, bool with_segments);

// The organisation's shifts among `ids` (duplicates ignored), in start order;
// ids of other organisations or of no shift are simply absent.
std::vector<ReviewShift> review_shifts_by_id(soci::session& sql, const std::string& org_id,
                                             const std::vector<std::string>& ids, bool with_segments);

// The ShiftDetailRow list as JSON text.
std::string detail_rows_json(const std::vector<ReviewShift>& shifts);

}  // namespace tandor::scheduling
