// The schedule's range reads, written as JSON text: the shifts overlapping
// [from, to) (all of them, or those of one staff member or one client), and
// the assignments and segments of those shifts. The schedule page loads the
// first, fourth and fifth together every minute for a nine-day window, so they
// are the heaviest reads of the service.
//
// Each kind of query is prepared once per pooled session and reads its rows
// into buffers the session keeps; rows are ordered here, not by the database,
// so both engines answer in the same order (bytes of the ids).
#pragma once

#include <optional>
#include <string>

#include "db/per_session.hpp"
#include "time/clock.hpp"

namespace tandor::scheduling {

// Instants in ms; from < to.
struct ListRange {
  EpochMs from = 0;
  EpochMs to = 0;
};

// Shifts are found through their start: those starting up to this long before
// `from` by the start index, longer ones by an index that holds only them (see
// migration 004). The figure is repeated in that index's predicate.
inline constexpr EpochMs kShortShiftReach = 7LL * 24 * 3'600'000;

class RangeLists {
 public:
  explicit RangeLists(Database& db);
  ~RangeLists();

  // Shift records (shift_json.hpp's wire form) by start, then id.
  std::string shifts(const std::string& org_id, const ListRange& r);
  // nullopt when the staff member or client is not the organisation's.
  std::optional<std::string> staff_shifts(const std::string& org_id, const std::string& staff_id,
                                          const ListRange& r);
  std::optional<std::string> client_shifts(const std::string& org_id,
                                           const std::string& client_id, const ListRange& r);
  // {"shift_id","staff_id"} rows, by shift start, shift id, staff id.
  std::string assignments(const std::string& org_id, const ListRange& r);
  // {"shift_id","id","service_type_id","start_at","end_at"} rows, by shift
  // start, shift id, then the segments' order within the shift.
  std::string segments(const std::string& org_id, const ListRange& r);

 private:
  struct ShiftQueries;
  struct AssignmentQuery;
  struct SegmentQuery;
  Database& db_;
  PerSession<ShiftQueries> shift_queries_;
  PerSession<AssignmentQuery> assignment_query_;
  PerSession<SegmentQuery> segment_query_;
};

}  // namespace tandor::scheduling
