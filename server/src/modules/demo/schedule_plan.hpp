// The demo organisation's schedule: three weeks of shifts around "now" (last
// week, this week and next week, Monday to Sunday in the organisation's zone),
// planned as plain records from the staff's hours. Past shifts are completed
// with their clock events (a few cancelled or missed), the one under way is in
// progress, and coming ones are published, some open for pickup, a few drafts.
// Recurring series in both sites' zones come with their occurrences up to the
// end of the three weeks; the service's top-up continues them from there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modules/demo/plan.hpp"
#include "time/clock.hpp"

namespace tandor::demo {

struct PlannedSegment {
  std::string id, service_type_id;
  EpochMs start_at = 0, end_at = 0;
};

struct PlannedClockEvent {
  std::string id, staff_id, event_type;  // clock_in, break_start, break_end, clock_out
  EpochMs at = 0;
  // Events made on the staff app carry the phone's id and, when it sent one,
  // its position; events made in the office carry neither.
  std::optional<std::string> device_id = std::nullopt;
  std::optional<double> latitude = std::nullopt, longitude = std::nullopt;
};

// A missed-shift flag on a shift's first assigned person, with the staff
// member's explanation and the office's review where they exist.
struct PlannedNoShow {
  std::optional<std::string> note;
  EpochMs flagged_at = 0;
  std::string resolution = "pending";  // pending, unexcused, excused, worked
  std::optional<std::string> resolution_note;
  std::optional<EpochMs> resolved_at;  // reviewed by the owner
  std::optional<EpochMs> staff_responded_at;
  std::optional<std::string> staff_reason_code, staff_reason;
};

struct PlannedShift {
  std::string id;
  std::optional<std::string> series_id;
  std::optional<EpochMs> occurrence_start;  // series occurrences: the rule's own start
  EpochMs start_at = 0, end_at = 0;
  std::string status;
  std::optional<std::string> client_id, service_type_id, location_id, notes, cancellation_reason;
  std::optional<int> break_minutes;
  int min_staff = 1;
  bool open_for_pickup = false;
  bool payroll_approved = false, billing_approved = false;
  std::vector<std::string> staff_ids;
  std::vector<PlannedSegment> segments;
  std::vector<PlannedClockEvent> clock_events;
  std::optional<PlannedNoShow> no_show;  // the flagged person is staff_ids[0]
};

struct PlannedSeriesSegment {
  std::string service_type_id, start_time, end_time;  // "HH:MM:SS", wall clock
};

// Columns of the series table (see migration 003): times are wall clock in
// the location's zone; anchor_date is the first matching day; every
// occurrence starting before generated_until is among the planned shifts.
struct PlannedSeries {
  std::string id;
  std::optional<std::string> client_id, service_type_id, location_id, notes;
  std::optional<int> break_minutes;
  bool publish = true;
  std::string rrule, anchor_date, start_time, end_time;
  int min_staff = 1;
  EpochMs generated_until = 0;
  std::vector<PlannedSeriesSegment> segments;
};

struct DemoSchedule {
  std::vector<PlannedSeries> series;
  std::vector<PlannedShift> shifts;
};

// The same shifts for the same plan and week on every run (fixed seed); only
// ids differ. Scales with the staff: about ten shifts per working person.
DemoSchedule plan_schedule(const DemoPlan& plan, int scale, EpochMs now);

}  // namespace tandor::demo
