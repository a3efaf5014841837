// Clock events as the schedule reads them: a shift's event list, and the
// worked window (actual start and end) derived from its events.
#pragma once

#include <soci/session.h>

#include <optional>
#include <string>
#include <vector>

#include "time/clock.hpp"

namespace tandor::scheduling {

inline constexpr const char* kClockIn = "clock_in";

// True for the types that end a stretch of work: everything but clock_in and
// the break marks (so clock_out, and any later out-type such as an automatic
// clock-out).
bool is_clock_out_type(const std::string& event_type);

// One person's events of one type on one shift: the earliest and latest.
struct ClockSummary {
  std::string staff_id;
  std::string event_type;
  EpochMs first = 0;
  EpochMs last = 0;
};

struct ActualTimes {
  std::optional<EpochMs> start;  // earliest clock-in
  std::optional<EpochMs> end;    // latest clock-out; none while anyone is still in
};

// A person is still in when their latest clock-in has no clock-out at or after
// it. Only the summaries given are considered (pass one person's to get their
// own window).
ActualTimes actual_times(const std::vector<ClockSummary>& events);
ActualTimes actual_times_of(const std::vector<ClockSummary>& events, const std::string& staff_id);

// SQL ordering of one person's events: by time, then in the order recorded.
// `e` is the clock_events alias.
inline constexpr const char* kClockEventOrder =
    "e.occurred_at, e.recorded_order, e.created_at, e.id";
inline constexpr const char* kClockEventOrderDesc =
    "e.occurred_at DESC, e.recorded_order DESC, e.created_at DESC, e.id DESC";

// The ClockEvent list of a shift in time order, as JSON text: id, staff_id,
// staff_name, event_type, occurred_at, is_adjusted, original_occurred_at,
// adjusted_by_name.
std::string shift_clock_events_json(soci::session& sql, const std::string& org_id,
                                    const std::string& shift_id);
// One event in the same shape; "" when the organisation has no such event.
std::string clock_event_json(soci::session& sql, const std::string& org_id,
                             const std::string& event_id);

// What a shift's clock events say about its work.
struct ClockProgress {
  bool any_clock_in = false;      // someone clocked in on the shift
  bool anyone_in = false;         // someone's latest event on the shift leaves them in
  bool all_expected_out = false;  // every assigned person not flagged as a no-show
                                  // clocked in and is out again
};

// The status a shift's clock events give it, or nullopt to leave the stored one:
// the first clock-in makes it in_progress (also from missed: any clock-in rules
// a no-show out); it is completed once nobody is in and everyone expected has
// clocked in and out; with no clock-in left (events deleted) an in_progress or
// completed shift is published again. Drafts and cancelled shifts are left alone.
std::optional<std::string> status_from_clock(const std::string& status, const ClockProgress& p);
// Reads the progress of one shift from its events, assignments and no-shows.
ClockProgress clock_progress(soci::session& sql, const std::string& org_id,
                             const std::string& shift_id);

// True when `staff_id` has any clock-in recorded on the shift.
bool has_clocked_in(soci::session& sql, const std::string& org_id, const std::string& shift_id,
                    const std::string& staff_id);
// True when any person assigned to the shift has a clock-in recorded on it.
bool any_assigned_clocked_in(soci::session& sql, const std::string& org_id,
                             const std::string& shift_id);

}  // namespace tandor::scheduling
