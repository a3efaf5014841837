// The demo's staff requests, per unit of scale and among that unit's staff:
// shift swaps in every state the office deals with, claims on shifts open for
// pickup, and time off waiting, approved over days the person still works,
// and declined. Planned as plain records from the schedule (fixed seed);
// requests_write.cpp replays them through the requests services.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "modules/demo/plan.hpp"
#include "modules/demo/schedule_plan.hpp"
#include "time/clock.hpp"

namespace tandor::demo {

// A swap asked at asked_at; outcome pending, accepted_by_staff (the colleague
// agreed at answered_at), approved or rejected (by the owner at decided_at,
// approved ones after the colleague agreed).
struct PlannedSwap {
  std::string shift_id, requester_id, target_id, outcome;
  std::optional<std::string> note;
  EpochMs asked_at = 0, answered_at = 0, decided_at = 0;
};

// A claim on an open shift by staff_id, asked at asked_at; declined ones
// were declined by the owner at decided_at, the rest are pending.
struct PlannedClaim {
  std::string shift_id, staff_id;
  bool declined = false;
  std::optional<std::string> note;
  EpochMs asked_at = 0, decided_at = 0;
};

// Whole days in the organisation's zone; outcome pending, approved or declined.
struct PlannedTimeOff {
  std::string staff_id, kind, start_date, end_date, outcome;
  std::optional<std::string> reason, manager_note;
  EpochMs asked_at = 0, decided_at = 0;
};

struct DemoRequests {
  std::vector<PlannedSwap> swaps;
  std::vector<PlannedClaim> claims;
  std::vector<PlannedTimeOff> time_off;
};

DemoRequests plan_requests(const DemoSchedule& schedule, const DemoPlan& plan, int scale, EpochMs now);

}  // namespace tandor::demo
